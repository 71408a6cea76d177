// The record rules of "Create Directory" and "Create Subdirectory".
#include "store/directory_records.h"

#include <gtest/gtest.h>

#include "directory_table.h"

namespace rindle::store {
namespace {

// The six columns of a directory record in table order: ID, TITLE, level (COUNT), parent ID
// (ID_K), top-level ID (ID_OSN) and OPENCLOSE.
struct Row {
    int id;
    std::string title;
    int level, parent, top, open;
    bool operator==(const Row&) const = default;
};

// Reads each record by column index, in table order.
std::vector<Row> rows(dbf::Table& t) {
    std::vector<Row> out;
    dbf::Cursor c(t);
    for (bool ok = c.first(); ok; ok = c.next())
        out.push_back({int(c.number(0)), c.text(1), int(c.number(2)), int(c.number(3)),
                       int(c.number(4)), int(c.number(5))});
    return out;
}

// Lets gtest print rows readably when a comparison fails.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.id << ",'" << r.title << "'," << r.level << "," << r.parent << "," << r.top
        << "," << r.open << "}";
}

// Titles compare exactly, so "news" is new next to "News". A single blank is accepted but stored
// as an empty title. A 60-character name is stored cut to 50, so both it and its 50-character
// prefix collide with the stored title.
TEST(CreateDirectory, TopLevelRecordsAndTheirUniqueness) {
    test::DirectoryTable d;
    auto first = createTopLevelDirectory(d.table, "News");
    ASSERT_TRUE(first.created());
    EXPECT_EQ(first.id, 1);
    EXPECT_FALSE(createTopLevelDirectory(d.table, "News").created());
    EXPECT_TRUE(createTopLevelDirectory(d.table, "news").created()) << "case counts";
    EXPECT_TRUE(createTopLevelDirectory(d.table, " ").created()) << "a blank is a name";
    const std::string long60(60, 'L');
    EXPECT_TRUE(createTopLevelDirectory(d.table, long60).created());
    EXPECT_FALSE(createTopLevelDirectory(d.table, long60).created())
        << "the same long name is the same stored title";
    EXPECT_FALSE(createTopLevelDirectory(d.table, long60.substr(0, 50)).created());
    const std::vector<Row> want = {{1, "News", 1, 0, 0, 0},
                                   {2, "news", 1, 0, 0, 0},
                                   {3, "", 1, 0, 0, 0},
                                   {4, std::string(50, 'L'), 1, 0, 0, 0}};
    EXPECT_EQ(rows(d.table), want);
}

// A level-2 "Tech" does not block a top-level "Tech". The new ID 8 follows the last record, 7;
// once 8 and 7 are removed, the last live record is 2, so the next ID is 3.
TEST(CreateDirectory, TopLevelTitleMayRepeatAtOtherLevels) {
    test::DirectoryTable d;
    d.add({{1, "News", 1, 0, 0}, {2, "Tech", 2, 1, 1}, {7, "Sport", 1, 0, 0}});
    auto r = createTopLevelDirectory(d.table, "Tech");
    ASSERT_TRUE(r.created());
    EXPECT_EQ(r.id, 8);
    d.remove(8);
    d.remove(7);
    EXPECT_EQ(createTopLevelDirectory(d.table, "Other").id, 3);
}

TEST(CreateSubdirectory, ParentAndTopLevelIdsDownTheTree) {
    test::DirectoryTable d;
    d.add({{1, "A", 1, 0, 0}, {2, "B", 1, 0, 0}, {3, "C", 1, 0, 0}, {4, "Top", 1, 0, 0}});
    EXPECT_EQ(topLevelDirectoryId(d.table, "Top"), 4);
    // The new record's level is one more than the level passed in: Child gets level 2 under 4, and
    // Grandchild gets level 3 under Child, keeping top-level 4.
    auto child = createSubdirectory(d.table, "Child", 4, 1, 4);
    ASSERT_TRUE(child.created());
    auto grandchild = createSubdirectory(d.table, "Grandchild", child.id, 2, 4);
    ASSERT_TRUE(grandchild.created());
    // The same title under the same parent is refused; under another parent (547) or one level
    // deeper (548) it is accepted.
    EXPECT_FALSE(createSubdirectory(d.table, "Child", 4, 1, 4).created());
    EXPECT_TRUE(createSubdirectory(d.table, "Child", 1, 1, 1).created()) << "another parent";
    EXPECT_TRUE(createSubdirectory(d.table, "Child", child.id, 2, 4).created())
        << "the same name one level further down";
    const std::vector<Row> want = {
        {1, "A", 1, 0, 0, 0},     {2, "B", 1, 0, 0, 0},     {3, "C", 1, 0, 0, 0},
        {4, "Top", 1, 0, 0, 0},   {5, "Child", 2, 4, 4, 0}, {6, "Grandchild", 3, 5, 4, 0},
        {7, "Child", 2, 1, 1, 0}, {8, "Child", 3, 5, 4, 0},
    };
    EXPECT_EQ(rows(d.table), want);
    // findDirectoryByPath walks backslash-separated titles from the top level down and returns the
    // ID, level and top-level ID; any unmatched segment gives ID 0.
    const auto place = findDirectoryByPath(d.table, "Top\\Child\\Grandchild");
    EXPECT_EQ(place.id, 6);
    EXPECT_EQ(place.level, 3);
    EXPECT_EQ(place.topLevelId, 4);
    EXPECT_EQ(findDirectoryByPath(d.table, "Top\\Nope").id, 0);
    EXPECT_EQ(findDirectoryByPath(d.table, "Nope").id, 0);
}

// Record 2 is titled News but has a parent, so it is ignored. Of the two parentless News records
// the later one, 3, wins, and a title with no match gives 0.
TEST(TopLevelDirectoryId, LastRecordWithTheTitleAndNoParentWins) {
    test::DirectoryTable d;
    d.add({{1, "News", 1, 0, 0}, {2, "News", 2, 1, 1}, {3, "News", 1, 0, 0}, {4, "X", 2, 3, 3}});
    EXPECT_EQ(topLevelDirectoryId(d.table, "News"), 3);
    EXPECT_EQ(topLevelDirectoryId(d.table, "None"), 0);
}

}  // namespace
}  // namespace rindle::store
