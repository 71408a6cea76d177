#pragma once
// Stands in for the main window: records every UI command a worker sends, in order.
#include <mutex>
#include <vector>

#include "app/ui_command.h"

namespace rindle::test {

class RecordingSink : public app::UiCommandSink {
public:
    void send(const app::UiCommand& command) override {
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
    }
    std::vector<app::UiCommand> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<app::UiCommand> commands_;
};

}  // namespace rindle::test
