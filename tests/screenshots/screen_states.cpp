/*
 * Every registered screen state lives in one vector that is built on first use. Each registration
 * appends to it, and screenStates() hands it out read-only.
 */
#include "screen_states.h"

#include <utility>

namespace corvane::test {

namespace {

std::vector<ScreenState> &registry() {
    // A function-local static is built on the first call, so a registration object in another file
    // that is constructed earlier still finds the vector ready.
    static std::vector<ScreenState> states;
    return states;
}

}  // namespace

const std::vector<ScreenState> &screenStates() {
    return registry();
}

ScreenStateRegistration::ScreenStateRegistration(ScreenState state) {
    registry().push_back(std::move(state));
}

}  // namespace corvane::test
