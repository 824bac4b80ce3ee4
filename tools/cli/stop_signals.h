#pragma once

#include <functional>

namespace corvane::cli {

// Calls onStop on the event loop when SIGINT or SIGTERM arrives (Ctrl-C or
// closing the console on Windows). Once per program; false when the signals
// cannot be watched.
bool watchStopSignals(std::function<void()> onStop);

}  // namespace corvane::cli
