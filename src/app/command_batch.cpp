#include "app/command_batch.h"

#include <utility>

namespace rindle::app {

CommandBatch::CommandBatch(Deliver deliver, std::size_t size)
    : deliver_(std::move(deliver)), size_(size == 0 ? 1 : size) {
    pending_.reserve(size_);
}

CommandBatch::~CommandBatch() {
    try {
        flush();
    } catch (...) {
        // A destructor must not throw; the delivery reports its own failures.
    }
}

void CommandBatch::send(const UiCommand& command) {
    pending_.push_back(command);
    if (pending_.size() >= size_) flush();
}

void CommandBatch::flush() {
    if (pending_.empty()) return;
    std::vector<UiCommand> batch;
    batch.swap(pending_);
    pending_.reserve(size_);
    deliver_(batch);
}

}  // namespace rindle::app
