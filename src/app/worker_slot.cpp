/*
 * Starts a job on a detached thread only while the slot is unset, and hands the job a ticket
 * holding the slot's shared state and that run's generation. The slot stays set until the ticket
 * finishes or clear() is called, so start() refuses another job meanwhile. waitFor() waits on the
 * current run's done flag, and a thread-local ticket tells code on a worker which run it belongs
 * to.
 */
#include "app/worker_slot.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rindle::app {

struct WorkerSlot::State {
    struct Run {
        bool done = false;
    };
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    std::uint64_t generation = 0;
    bool set = false;
    std::shared_ptr<Run> current;
};

namespace {
thread_local WorkerSlot::Ticket tCurrentTicket;
std::atomic<int> gRunningJobs{0};
}  // namespace

void WorkerSlot::Ticket::finish() const {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    // A stale ticket cannot unset a newer run: after clear() and a second start() the generation
    // is 2, so finish() on the generation-1 ticket does nothing.
    if (state_->set && state_->generation == generation_) {
        state_->set = false;
        state_->current.reset();
    }
}

bool WorkerSlot::Ticket::isCurrent() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->set && state_->generation == generation_;
}

WorkerSlot::WorkerSlot() : state_(std::make_shared<State>()) {}
WorkerSlot::~WorkerSlot() = default;

bool WorkerSlot::isSet() const {
    std::lock_guard lock(state_->mutex);
    return state_->set;
}

bool WorkerSlot::start(Job job) {
    auto run = std::make_shared<State::Run>();
    Ticket ticket;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->set) return false;
        ++state_->generation;
        state_->set = true;
        state_->current = run;
        ticket = Ticket(state_, state_->generation);
    }
    ++gRunningJobs;
    try {
        std::thread([ticket, run, job = std::move(job)] {
            tCurrentTicket = ticket;
            try {
                job(ticket);
            } catch (...) {
                ticket.finish();
            }
            tCurrentTicket = Ticket();
            --gRunningJobs;
            // done is set under the mutex so waitFor's predicate cannot miss the notification.
            std::lock_guard lock(ticket.state_->mutex);
            run->done = true;
            ticket.state_->ended.notify_all();
        }).detach();
    } catch (...) {
        --gRunningJobs;
        ticket.finish();
        throw;
    }
    return true;
}

bool WorkerSlot::waitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // An unset or cleared slot has nothing to wait for and counts as ended at once.
    if (!state_->set || !state_->current) return true;
    const auto run = state_->current;
    return state_->ended.wait_for(lock, timeout, [&] { return run->done; });
}

void WorkerSlot::clear() {
    std::lock_guard lock(state_->mutex);
    state_->set = false;
    state_->current.reset();
}

WorkerSlot::Ticket WorkerSlot::ticketOfCallingThread() const {
    if (tCurrentTicket.state_ == state_) return tCurrentTicket;
    return {};
}

WorkerSlot::Ticket WorkerSlot::currentThreadTicket() { return tCurrentTicket; }

int WorkerSlot::runningJobs() { return gRunningJobs.load(); }

}  // namespace rindle::app
