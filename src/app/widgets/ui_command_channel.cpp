#include "app/widgets/ui_command_channel.h"

#include <QMetaObject>
#include <QThread>

namespace rindle::app {

UiCommandChannel::UiCommandChannel(QObject* receiver, Handler handler)
    : receiver_(receiver), handler_(std::move(handler)) {}

UiCommandChannel::~UiCommandChannel() { close(); }

void UiCommandChannel::close() {
    std::lock_guard lock(mutex_);
    receiver_.clear();
    handler_ = nullptr;
}

void UiCommandChannel::send(const UiCommand& command) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (!handler) return;
    const WorkerSlot::Ticket sender = WorkerSlot::currentThreadTicket();
    run([&] { handler(command, sender); });
}

void UiCommandChannel::run(const std::function<void()>& change) {
    QPointer<QObject> receiver;
    {
        std::lock_guard lock(mutex_);
        receiver = receiver_;
    }
    QObject* target = receiver.data();
    if (!target) return;
    if (QThread::currentThread() == target->thread()) {
        change();
        return;
    }
    // The call is discarded (and the sender released) if the receiver is deleted meanwhile.
    // Exceptions must not cross into the event loop: whatever the change lets escape has
    // already been reported by it or is dropped here.
    QMetaObject::invokeMethod(
        target,
        [this, &change] {
            {
                std::lock_guard lock(mutex_);
                if (!receiver_) return;
            }
            try {
                change();
            } catch (...) {
            }
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace rindle::app
