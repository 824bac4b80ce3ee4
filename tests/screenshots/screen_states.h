#pragma once

// Pictures of a screen in a particular state (connected, an error from the
// service, a dialog open, ...), next to the one picture of each route.
//
// A feature adds its states in tests/screenshots/states_<feature>.cpp:
//
//     namespace {
//     const corvane::test::ScreenStateRegistration homeConnected{{
//         QStringLiteral("home-connected"),   // the picture's name
//         QStringLiteral("/home"),            // where the window goes
//         true,                               // signed in as the demo account
//         [](corvane::test::Journey &journey) {   // before it goes there
//             journey.service().demo()...;        // script the fake, connect, ...
//             return true;
//         },
//         [](corvane::test::Journey &journey) {   // once the screen shows
//             return journey.click(QStringLiteral("connectButton")) &&
//                    journey.waitUntil(...);
//         }}};
//     }  // namespace
//
// and lists the file in tests/screenshots/CMakeLists.txt. Each state gets a
// fresh start of the application in each language, so one state's scripting
// never leaks into another picture. Either step may be empty; a step that
// returns false fails the picture with journey.failure().

#include <QString>
#include <functional>
#include <vector>

namespace corvane::test {

class Journey;

struct ScreenState {
    QString name;
    QString location;
    bool signedIn;
    std::function<bool(Journey &)> prepare;
    std::function<bool(Journey &)> arrange;
};

// Every registered state, in registration order within a file.
const std::vector<ScreenState> &screenStates();

struct ScreenStateRegistration {
    explicit ScreenStateRegistration(ScreenState state);
};

}  // namespace corvane::test
