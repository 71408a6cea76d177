/*
 * Checks that CommandBatch passes commands to its callback in groups of the given size, in send
 * order, and hands over any remainder on flush or at destruction, never as an empty group.
 */
#include "app/command_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rindle::app {
namespace {

using Batches = std::vector<std::vector<std::string>>;

TEST(CommandBatch, HandsOverFullBatchesInOrderAndTheRestOnFlushOrDestruction) {
    Batches seen;
    {
        CommandBatch batch(
            [&](const std::vector<UiCommand>& commands) {
                seen.emplace_back();
                for (const UiCommand& c : commands) seen.back().push_back(c.argument);
            },
            2);
        // With a batch size of 2, the five sends fill {1,2} and {3,4}, leaving "5" pending.
        for (const char* a : {"1", "2", "3", "4", "5"}) batch.send(UiCommand::make("x", a));
        EXPECT_EQ(seen, (Batches{{"1", "2"}, {"3", "4"}}));
        batch.flush();
        batch.flush();  // nothing pending: no empty handover
        EXPECT_EQ(seen, (Batches{{"1", "2"}, {"3", "4"}, {"5"}}));
        batch.send(UiCommand::make("x", "6"));
    }
    // Leaving the scope destroyed the batch, which handed over the pending "6" as a fourth group.
    EXPECT_EQ(seen.back(), std::vector<std::string>{"6"});
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace rindle::app
