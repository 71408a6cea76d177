#pragma once
// Process-wide state besides the main window.
#include <atomic>

namespace rindle::app {

// Asks a running tree loader to end at its next record step. Set by closing the main window,
// never reset while that window lives (a new main window starts with it false).
extern std::atomic<bool> TreeLoadStop;

}  // namespace rindle::app
