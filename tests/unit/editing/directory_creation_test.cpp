/*
 * Checks creating directory records. A top-level one gets level 1 and parent and top-level IDs of
 * 0, and a subdirectory takes its level, parent and top-level IDs from the selected directory. A
 * same-named sibling is refused.
 */
#include "editing/directory_creation.h"

#include "catalogue_fixture.h"

namespace rindle::editing::test {
namespace {

namespace col = store::dir_col;

SelectedNode dirNode(Titles path, std::optional<int> id = std::nullopt) {
    SelectedNode n;
    n.title = path.back();
    n.directoryTitles = std::move(path);
    n.directoryId = id;
    return n;
}

class CreationTest : public CatalogueFixture {
protected:
    std::optional<std::string> top(const std::string& name) {
        // The first argument is the dialog caption, which picks between a top-level directory and
        // a subdirectory, as the two helpers show.
        return createDirectoryRecord(dirs(), "Create Directory", name, std::nullopt);
    }
    std::optional<std::string> sub(const std::string& name, std::optional<SelectedNode> at) {
        return createDirectoryRecord(dirs(), "Create Subdirectory", name, at);
    }
    // "ID TITLE COUNT ID_K ID_OSN" per record.
    Titles records() {
        Titles out;
        dbf::Cursor c(dirs());
        for (bool ok = c.first(); ok; ok = c.next())
            out.push_back(c.text(col::ID) + " " + c.text(col::TITLE) + " " + c.text(col::COUNT) +
                          " " + c.text(col::ID_K) + " " + c.text(col::ID_OSN));
        return out;
    }
};

TEST_F(CreationTest, TopLevelAndNestedRecordsCarryTheirParentAndTopLevelIds) {
    EXPECT_EQ(top("News"), std::nullopt);
    EXPECT_EQ(top("news"), std::nullopt);  // case counts
    EXPECT_EQ(top("News"), "Directory already exist");
    EXPECT_EQ(sub("Tech", dirNode({"News"}, 1)), std::nullopt);
    EXPECT_EQ(sub("Linux", dirNode({"News", "Tech"}, 3)), std::nullopt);
    EXPECT_EQ(sub("Linux", dirNode({"News", "Tech"}, 3)), "Directory already exist");
    EXPECT_EQ(sub("Tech", dirNode({"news"}, 2)), std::nullopt);  // same name, other parent
    reopen();
    // COUNT holds the level here. Linux under Tech (3) gets level 3, parent 3 and top-level ID 1,
    // and the second Tech, under news (2), gets parent and top-level ID 2.
    EXPECT_EQ(records(), (Titles{"1 News 1 0 0", "2 news 1 0 0", "3 Tech 2 1 1", "4 Linux 3 3 1",
                                 "5 Tech 2 2 2"}));
}

TEST_F(CreationTest, SubdirectoryGoesBelowTheSelectedOfTwoSameNamedDirectories) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "A", 2, 1, 1);
    addDir(3, "X", 3, 2, 1);
    addDir(4, "B", 2, 1, 1);
    addDir(5, "X", 3, 4, 1);
    EXPECT_EQ(sub("Deep", dirNode({"News", "B", "X"}, 5)), std::nullopt);
    // Deep takes the next ID 6, the level below X's 3, parent 5 and X's top-level ID 1.
    EXPECT_EQ(records().back(), "6 Deep 4 5 1");
}

TEST_F(CreationTest, FeedOrNothingSelectedCreatesNothing) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    SelectedNode feed;
    feed.kind = SelectedNode::Kind::Feed;
    feed.title = "LWN";
    feed.directoryTitles = {"News", "Tech"};
    // A feed selection is refused with the title of its directory. No selection, or a node whose
    // record 9 is gone, returns no message and still writes nothing.
    EXPECT_EQ(sub("X", feed), "Feed!!! Parent: Tech");
    EXPECT_EQ(sub("X", std::nullopt), std::nullopt);
    EXPECT_EQ(sub("X", dirNode({"News", "Gone"}, 9)), std::nullopt);
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(CreationTest, NewIdFollowsTheLastRecordEvenAfterADeletion) {
    addDir(1, "A", 1, 0, 0);
    addDir(2, "B", 1, 0, 0);
    addDir(7, "C", 1, 0, 0);
    {
        dbf::Cursor c(dirs());
        ASSERT_TRUE(c.locate(7));
        c.markDeleted();
    }
    EXPECT_EQ(top("D"), std::nullopt);
    // C (7) is marked deleted, so the last visible record is B (2) and D gets 3.
    EXPECT_EQ(records().back(), "3 D 1 0 0");
}

}  // namespace
}  // namespace rindle::editing::test
