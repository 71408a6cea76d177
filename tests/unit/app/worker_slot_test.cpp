// Worker slots: one job of a kind at a time, the job empties its own slot only, timed waits.
#include "app/worker_slot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using rindle::app::WorkerSlot;

// A job that runs until released, so the tests decide when it ends.
struct Gate {
    std::promise<void> release;
    std::shared_future<void> released{release.get_future().share()};
    std::promise<WorkerSlot::Ticket> started;
};

TEST(WorkerSlot, StartsOnlyWhenEmptyAndTheJobEmptiesItAtItsEnd) {
    WorkerSlot slot;
    Gate gate;
    std::promise<bool> sawOwnTicket;
    ASSERT_TRUE(slot.start([&](const WorkerSlot::Ticket& t) {
        sawOwnTicket.set_value(slot.ticketOfCallingThread().isCurrent() && t.isCurrent());
        gate.released.wait();
        t.finish();
    }));
    EXPECT_TRUE(slot.isSet());
    EXPECT_FALSE(slot.start([](const WorkerSlot::Ticket&) {}));
    EXPECT_TRUE(sawOwnTicket.get_future().get());
    EXPECT_FALSE(slot.waitFor(20ms));
    gate.release.set_value();
    EXPECT_TRUE(slot.waitFor(5s));
    EXPECT_FALSE(slot.isSet());
    // The UI thread is no worker of this slot.
    EXPECT_FALSE(slot.ticketOfCallingThread().valid());
}

TEST(WorkerSlot, AGivenUpJobNeverEmptiesTheSlotOfANewerJob) {
    const int runningBefore = WorkerSlot::runningJobs();
    WorkerSlot slot;
    Gate old;
    ASSERT_TRUE(slot.start([&](const WorkerSlot::Ticket& t) {
        old.started.set_value(t);
        old.released.wait();
        t.finish();
    }));
    const WorkerSlot::Ticket oldTicket = old.started.get_future().get();
    // A stop button gives the job up...
    EXPECT_FALSE(slot.waitFor(1ms));
    slot.clear();
    EXPECT_FALSE(oldTicket.isCurrent());
    // ...and a new job of the same kind starts while the old one still runs.
    Gate fresh;
    ASSERT_TRUE(slot.start([&](const WorkerSlot::Ticket& t) {
        fresh.started.set_value(t);
        fresh.released.wait();
        t.finish();
    }));
    const WorkerSlot::Ticket freshTicket = fresh.started.get_future().get();
    EXPECT_TRUE(slot.owns(oldTicket));
    // The given-up job is still counted: the window it works for has to outlive it.
    EXPECT_EQ(WorkerSlot::runningJobs(), runningBefore + 2);
    old.release.set_value();
    oldTicket.finish();  // the old job's end, once more, from outside
    // Waiting concerns the job the slot now holds, which still runs.
    EXPECT_FALSE(slot.waitFor(50ms));
    EXPECT_TRUE(slot.isSet());
    EXPECT_TRUE(freshTicket.isCurrent());
    fresh.release.set_value();
    EXPECT_TRUE(slot.waitFor(5s));
    EXPECT_FALSE(slot.isSet());
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (WorkerSlot::runningJobs() != runningBefore && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(WorkerSlot::runningJobs(), runningBefore);
}

TEST(WorkerSlot, AJobThatDoesNotFinishKeepsTheSlotAndAThrowingJobEmptiesIt) {
    WorkerSlot stopped;
    // A stopped tree loader leaves its slot for the closing window to clear.
    ASSERT_TRUE(stopped.start([](const WorkerSlot::Ticket&) {}));
    EXPECT_TRUE(stopped.waitFor(5s));
    EXPECT_TRUE(stopped.isSet());
    stopped.clear();
    EXPECT_FALSE(stopped.isSet());

    WorkerSlot broken;
    ASSERT_TRUE(broken.start([](const WorkerSlot::Ticket&) { throw std::runtime_error("x"); }));
    EXPECT_TRUE(broken.waitFor(5s));
    EXPECT_FALSE(broken.isSet());
}

TEST(WorkerSlot, TicketsOfOtherSlotsAreNotOwned) {
    WorkerSlot a, b;
    std::promise<bool> result;
    ASSERT_TRUE(a.start([&](const WorkerSlot::Ticket& t) {
        result.set_value(!b.owns(t) && a.owns(t) && !b.ticketOfCallingThread().valid() &&
                         WorkerSlot::currentThreadTicket().isCurrent());
        t.finish();
    }));
    EXPECT_TRUE(result.get_future().get());
    EXPECT_TRUE(a.waitFor(5s));
}

}  // namespace
