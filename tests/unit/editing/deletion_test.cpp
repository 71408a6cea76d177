/*
 * Checks deleting a selected directory or feed. A directory takes its record, every subdirectory
 * below it, the feeds filed in them and those feeds' stored copies. A feed takes every record with
 * its title in its own directory. Each test reopens the tables so it sees what was written.
 */
#include "editing/deletion.h"

#include "catalogue_fixture.h"

namespace rindle::editing::test {
namespace {

namespace fcol = store::feed_col;
namespace dcol = store::dir_col;

SelectedNode dirNode(Titles path, std::optional<int> id = std::nullopt) {
    // The kind stays at its default, which deleteSelectedNode handles as a directory, as the "Dir
    // ... deleted!!!" results show.
    SelectedNode n;
    n.title = path.back();
    n.directoryTitles = std::move(path);
    n.directoryId = id;
    return n;
}

SelectedNode feedNode(std::string title, Titles dirPath) {
    SelectedNode n;
    n.kind = SelectedNode::Kind::Feed;
    n.title = std::move(title);
    n.directoryTitles = std::move(dirPath);
    return n;
}

// Top (1) > S1 (2) > S11 (3), Top > S2 (4); Keep (5) > S1 (6), a same-titled subtree elsewhere.
class BranchTest : public CatalogueFixture {
protected:
    BranchTest() {
        addDir(1, "Top", 1, 0, 0);
        addDir(2, "S1", 2, 1, 1);
        addDir(3, "S11", 3, 2, 1);
        addDir(4, "S2", 2, 1, 1);
        addDir(5, "Keep", 1, 0, 0);
        addDir(6, "S1", 2, 5, 5);
        addFeed(1, "t", 1);
        addFeed(2, "s1", 2);
        addFeed(3, "k", 5);
        addFeed(4, "s11", 3);
        addFeed(5, "s2", 4);
        addFeed(6, "k1", 6);
    }
};

TEST_F(BranchTest, TopLevelDirectoryTakesItsWholeBranchAndStoredCopies) {
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"Top"})),
              "Dir Top deleted!!!");
    reopen();
    // Only Keep (5) and its S1 (6) remain: the same title S1 under another top-level directory
    // does not pull record 6 into the branch.
    EXPECT_EQ(column(dirs(), dcol::ID), (Titles{"5", "6"}));
    EXPECT_EQ(column(feeds(), fcol::TITLE), (Titles{"k", "k1"}));
    // Feeds 1, 2, 4 and 5 were filed in Top, S1, S2 and S11, so their copies go; feeds 3 and 6
    // belong to Keep's branch.
    for (int gone : {1, 2, 4, 5}) EXPECT_FALSE(std::filesystem::exists(copyOf(gone))) << gone;
    EXPECT_TRUE(std::filesystem::exists(copyOf(3)));
    EXPECT_TRUE(std::filesystem::exists(copyOf(6)));
}

TEST_F(BranchTest, SubdirectoryLeavesItsParentSiblingsAndTheParentsFeeds) {
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"Top", "S1"})),
              "Dir S1 deleted!!!");
    reopen();
    // S1 (2) and its child S11 (3) go, together with the feeds s1 and s11. Top, its other child S2
    // and the feed t filed directly in Top stay.
    EXPECT_EQ(column(dirs(), dcol::ID), (Titles{"1", "4", "5", "6"}));
    EXPECT_EQ(column(feeds(), fcol::TITLE), (Titles{"t", "k", "s2", "k1"}));
}

TEST_F(BranchTest, AMissingCopyOrOneOutsideFeedsDoesNotStopTheDeletion) {
    std::filesystem::remove(copyOf(2));
    const auto outside = appDir() / "Data" / "keepme.txt";
    rindle::test::writeFile(outside, "x");
    // Feed 7 is filed in S11, but its file name climbs out of Feeds into Data; its record is
    // deleted while that file must remain.
    addFeedRecord(7, "evil", 3, "http://e", "\\Feeds\\..\\Data\\keepme.txt");
    // Called directly on S1's branch. Feed 2's copy is already gone, yet the call still reports
    // success.
    EXPECT_TRUE(deleteDirectoryBranch(appDir(), dirs(), feeds(), 2, "S1", 2));
    reopen();
    EXPECT_EQ(column(feeds(), fcol::TITLE), (Titles{"t", "k", "s2", "k1"}));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(BranchTest, EmptyDirectoryGoesAloneAndAStaleNodeDeletesNothing) {
    addDir(7, "Empty", 1, 0, 0);
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"Empty"})),
              "Dir Empty deleted!!!");
    // The tree still shows S11 as ID 3 at level 3, but the record says otherwise now.
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"Top", "S2"}, 3)),
              std::nullopt);
    reopen();
    // The stale node names S2 but carries ID 3, whose record is S11 at level 3. Title and level do
    // not match, so nothing further is removed.
    EXPECT_EQ(column(dirs(), dcol::ID), (Titles{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(feeds(), fcol::ID).size(), 6u);
}

TEST_F(BranchTest, NextDirectoryIdReusesTheDeletedLastRecordsId) {
    addDir(9, "Last", 1, 0, 0);
    ASSERT_EQ(store::nextId(dirs()), 10);
    deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"Last"}));
    // nextId is the last visible record's ID plus one, not the largest ID ever used: once 9 is
    // deleted the last record is 6, which gives 7.
    EXPECT_EQ(store::nextId(dirs()), 7);
}

// News > A > X (3) and News > B > X (5): the titles alone pick the first X.
TEST_F(CatalogueFixture, SameNamedDirectoryDeletesOnlyTheSelectedOne) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "A", 2, 1, 1);
    addDir(3, "X", 3, 2, 1);
    addDir(4, "B", 2, 1, 1);
    addDir(5, "X", 3, 4, 1);
    addFeed(1, "under first X", 3);
    addFeed(2, "under second X", 5);
    // With the node's ID 5, only the second X and its feed go; X (3) and the feed under it stay.
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), dirNode({"News", "B", "X"}, 5)),
              "Dir X deleted!!!");
    reopen();
    EXPECT_EQ(column(dirs(), dcol::ID), (Titles{"1", "2", "3", "4"}));
    EXPECT_EQ(column(feeds(), fcol::TITLE), (Titles{"under first X"}));
    EXPECT_TRUE(std::filesystem::exists(copyOf(1)));
}

TEST_F(CatalogueFixture, FeedDeletionTakesEveryRecordOfThatTitleInItsDirectoryOnly) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    addFeed(1, "dup", 2);
    addFeed(2, "dup", 2);  // adjacent to the first
    addFeed(3, "other", 2);
    addFeed(4, "dup", 1);  // same title, other directory
    addFeed(5, "dup", 2);
    // Feeds 1, 2 and 5, all titled dup in Tech, go, including two adjacent records, while the dup
    // in News survives. A feed deletion returns no message.
    EXPECT_EQ(deleteSelectedNode(appDir(), dirs(), feeds(), feedNode("dup", {"News", "Tech"})),
              std::nullopt);
    reopen();
    EXPECT_EQ(column(feeds(), fcol::ID), (Titles{"3", "4"}));
    EXPECT_EQ(column(dirs(), dcol::ID), (Titles{"1", "2"}));
    for (int gone : {1, 2, 5}) EXPECT_FALSE(std::filesystem::exists(copyOf(gone))) << gone;
    EXPECT_TRUE(std::filesystem::exists(copyOf(4)));
}

}  // namespace
}  // namespace rindle::editing::test
