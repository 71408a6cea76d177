#include "app/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace rindle::app {

void traceStartup(const char* event) {
    static const bool enabled = std::getenv("RINDLE_TRACE_STARTUP") != nullptr;
    if (!enabled) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "rindle-trace: %s %lld.%09ld\n", event, static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
    std::fflush(stderr);
}

}  // namespace rindle::app
