#pragma once
// A sender's commands handed over in batches. Each handover is still one synchronous delivery
// that carries out the commands in sending order, one failing command not stopping the rest;
// the sender only goes on before the window has caught up with its latest few commands. The
// tree loader sends two commands per node, and one thread switch per batch instead of per
// command is what lets a large catalogue load in well under a second.
//
// Only for senders that never read back what their commands changed: the tree loader keeps
// its own node count.
#include <cstddef>
#include <functional>
#include <vector>

#include "app/ui_command.h"

namespace rindle::app {

class CommandBatch : public UiCommandSink {
public:
    using Deliver = std::function<void(const std::vector<UiCommand>&)>;

    CommandBatch(Deliver deliver, std::size_t size = 256);
    ~CommandBatch() override;  // flushes

    void send(const UiCommand& command) override;
    // Hands over what is pending (nothing when nothing is).
    void flush();

private:
    Deliver deliver_;
    std::size_t size_;
    std::vector<UiCommand> pending_;
};

}  // namespace rindle::app
