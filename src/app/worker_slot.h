#pragma once
// The handle field of one kind of worker (tree loader, add-feed job, refresh job, update
// checker): at most one worker of a kind runs at a time, it is started only when its slot is
// empty, and it empties the slot at its end.
//
// Every start gets a new generation number. A worker can only empty the slot while the slot
// still holds its own generation, so a worker given up by a stop button or at closing, and
// still running in the background, can never empty the slot of a job started after it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace rindle::app {

class WorkerSlot {
    struct State;

public:
    // What a worker holds of its slot.
    class Ticket {
    public:
        Ticket() = default;
        // Records the job as finished: empties the slot if it still holds this job.
        void finish() const;
        bool isCurrent() const;  // the slot still holds this job
        bool valid() const { return state_ != nullptr; }

    private:
        friend class WorkerSlot;
        Ticket(std::shared_ptr<State> state, std::uint64_t generation)
            : state_(std::move(state)), generation_(generation) {}
        std::shared_ptr<State> state_;
        std::uint64_t generation_ = 0;
    };

    using Job = std::function<void(const Ticket&)>;

    WorkerSlot();
    ~WorkerSlot();
    WorkerSlot(const WorkerSlot&) = delete;
    WorkerSlot& operator=(const WorkerSlot&) = delete;

    // Non-empty: a worker of this kind was started and not yet recorded as finished or given up.
    bool isSet() const;
    explicit operator bool() const { return isSet(); }

    // Starts `job` on a thread of its own when the slot is empty (false, nothing started,
    // otherwise). The slot is set before the thread runs. The job empties the slot through its
    // ticket; a job that ends by an exception empties it as well, so a broken job cannot leave
    // the catalogue commands refusing for ever.
    bool start(Job job);

    // Waits up to `timeout` for the job this slot holds to end; true when it ended or the slot
    // is empty. The slot itself is left as it is.
    bool waitFor(std::chrono::milliseconds timeout) const;

    // Releases the job and empties the slot; a job still running goes on unobserved.
    void clear();

    // The ticket of this slot's job running on the calling thread, if the calling thread is a
    // worker thread started by this slot; otherwise an invalid ticket.
    Ticket ticketOfCallingThread() const;

    // The ticket was handed out by this slot (to any of its jobs, current or not).
    bool owns(const Ticket& ticket) const { return ticket.state_ == state_; }

    // Ticket of the worker job running on the calling thread, whatever its slot.
    static Ticket currentThreadTicket();

    // Worker threads of every slot still running their job, given up ones included. The window
    // they work for must outlive them.
    static int runningJobs();

private:
    std::shared_ptr<State> state_;
};

}  // namespace rindle::app
