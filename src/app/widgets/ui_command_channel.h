#pragma once
// The UI command channel on Qt: a worker's send() hands the command to the user-interface
// thread with a blocking queued call and returns only after the window carried it out, so the
// worker's strings stay valid throughout and commands of one sender arrive in sending order.
// Sent from the user-interface thread itself, a command is carried out directly.
//
// Commands sent before the event loop runs wait until it runs. Once the window is gone (or
// while it is being destroyed), sends return at once without effect: a worker given up at
// closing may still be running.
#include <QObject>
#include <QPointer>
#include <functional>
#include <mutex>

#include "app/ui_command.h"
#include "app/worker_slot.h"

namespace rindle::app {

class UiCommandChannel : public UiCommandSink {
public:
    // Carries out one command on the user-interface thread; `sender` is the ticket of the
    // worker that sent it (invalid when the sender is no worker started through a slot).
    using Handler = std::function<void(const UiCommand&, const WorkerSlot::Ticket& sender)>;

    // `receiver` lives on the user-interface thread; commands are delivered while it lives.
    UiCommandChannel(QObject* receiver, Handler handler);
    ~UiCommandChannel() override;

    void send(const UiCommand& command) override;
    // The same delivery for any window change: runs `change` on the user-interface thread.
    void run(const std::function<void()>& change);
    // Stops delivering: later sends return at once.
    void close();

private:
    mutable std::mutex mutex_;
    QPointer<QObject> receiver_;
    Handler handler_;
};

}  // namespace rindle::app
