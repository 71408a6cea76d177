#pragma once
// Start-up milestones on stderr for the start-up benchmark, only when the environment variable
// RINDLE_TRACE_STARTUP is set: one line "rindle-trace: <event> <seconds since the epoch>".
namespace rindle::app {

void traceStartup(const char* event);

}  // namespace rindle::app
