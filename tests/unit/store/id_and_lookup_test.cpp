// New IDs and finding a directory from what the tree shows.
#include <gtest/gtest.h>

#include "directory_table.h"
#include "store/catalogue.h"

namespace rindle::store {
namespace {

TEST(NextId, FollowsThePhysicallyLastLiveRecordOnly) {
    test::DirectoryTable d;
    EXPECT_EQ(nextId(d.table), 1);
    d.add({{1, "A", 1, 0, 0}, {2, "B", 1, 0, 0}, {5, "C", 1, 0, 0}});
    EXPECT_EQ(nextId(d.table), 6);
    d.remove(5);
    EXPECT_EQ(nextId(d.table), 3) << "a deleted last record gives its successor's number away";
    d.remove(1);
    EXPECT_EQ(nextId(d.table), 3);
}

TEST(FindDirectoryId, FollowsTitlesLevelsAndTheRunningResult) {
    test::DirectoryTable d;
    d.add({
        {1, "News", 1, 0, 0},
        {2, "Tech", 2, 1, 1},
        {3, "Linux", 3, 2, 1},
        {4, "Sport", 1, 0, 0},
        {5, "Tech", 2, 4, 4},
        {6, "News", 1, 0, 0},  // a second top-level "News": the later record wins
        {7, "Tech", 2, 6, 6},
        {8, "Deep", 3, 7, 6},
        {9, "Deep", 3, 2, 6},  // same title and level under one top-level, other parent
        {10, "news", 1, 0, 0},
    });
    struct Case {
        const char* top;
        const char* title;
        int level;
        int want;
    };
    const Case cases[] = {
        {"News", "News", 1, 6},
        {"news", "news", 1, 10},   // exact comparison: case counts
        {"News ", "News ", 1, 0},  // and blanks
        {"Nothing", "Nothing", 1, 0},
        {"Sport", "Tech", 2, 5},
        {"News", "Tech", 2, 7},
        {"News", "Absent", 2, 6},  // falls back to the top-level directory's ID
        {"Nothing", "Tech", 2, 0},
        {"News", "Deep", 3, 8},    // the first match in table order
                                   // wins
        {"Sport", "Linux", 3, 4},  // Linux lies under the first News, not under Sport
    };
    for (const auto& k : cases)
        EXPECT_EQ(FindDirectoryId(d.table, k.top, k.title, k.level), k.want)
            << k.top << " / " << k.title << " @" << k.level;
}

TEST(FindDirectoryId, DeletedRecordsAreInvisible) {
    test::DirectoryTable d;
    d.add({{1, "News", 1, 0, 0}, {2, "News", 1, 0, 0}, {3, "Tech", 2, 2, 2}});
    d.remove(2);
    EXPECT_EQ(FindDirectoryId(d.table, "News", "News", 1), 1);
    EXPECT_EQ(FindDirectoryId(d.table, "News", "Tech", 2), 1);
}

}  // namespace
}  // namespace rindle::store
