#include "app/process_state.h"

namespace rindle::app {

std::atomic<bool> TreeLoadStop{false};

}  // namespace rindle::app
