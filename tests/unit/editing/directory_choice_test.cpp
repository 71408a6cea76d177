/*
 * Checks how a dialog picks its target directory. A selected directory or feed fixes the path text
 * and the directory ID and disables the box, while no selection offers the top-level titles.
 * directoryIdOf prefers the record ID the node carries and falls back to matching the title path.
 */
#include "editing/directory_choice.h"

#include "catalogue_fixture.h"
#include "editing/selected_node.h"

namespace rindle::editing::test {
namespace {

SelectedNode dirNode(Titles path, std::optional<int> id = std::nullopt) {
    SelectedNode n;
    n.kind = SelectedNode::Kind::Directory;
    n.title = path.back();
    n.directoryTitles = std::move(path);
    n.directoryId = id;
    return n;
}

SelectedNode feedNode(std::string title, Titles dirPath, std::optional<int> id = std::nullopt) {
    SelectedNode n;
    n.kind = SelectedNode::Kind::Feed;
    n.title = std::move(title);
    n.directoryTitles = std::move(dirPath);
    n.directoryId = id;
    return n;
}

TEST(DirectoryPathText, JoinsTitlesAndEndsAFeedsPathWithABackslash) {
    EXPECT_EQ(directoryPathText(dirNode({"News", "Tech", "Linux"})), "News\\Tech\\Linux");
    EXPECT_EQ(directoryPathText(dirNode({"News"})), "News");
    EXPECT_EQ(directoryPathText(feedNode("LWN", {"News", "Tech"})), "News\\Tech\\");
    EXPECT_EQ(directoryPathText(feedNode("LWN", {"News"})), "News\\");
}

class DirectoryChoiceTest : public CatalogueFixture {};

TEST_F(DirectoryChoiceTest, SelectedDirectoryOrFeedFixesTheBoxAndTheDirectoryId) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    addDir(4, "Sport", 1, 0, 0);

    auto top = chooseDirectory(dirs(), dirNode({"News"}));
    EXPECT_FALSE(top.comboEnabled);
    EXPECT_EQ(top.pathText, "News");
    EXPECT_EQ(top.directoryIdText, "1");

    auto feed = chooseDirectory(dirs(), feedNode("LWN", {"News", "Tech"}));
    EXPECT_FALSE(feed.comboEnabled);
    EXPECT_EQ(feed.pathText, "News\\Tech\\");
    // For a feed, the ID is that of its directory, here Tech (2), found from the titles.
    EXPECT_EQ(feed.directoryIdText, "2");
}

TEST_F(DirectoryChoiceTest, NoSelectionOffersTopLevelTitlesPreselectingOnlyAFirstTopLevelRecord) {
    addDir(1, "News", 1, 0, 0);
    addDir(2, "Tech", 2, 1, 1);
    addDir(3, "Sport", 1, 0, 0);
    auto choice = chooseDirectory(dirs(), std::nullopt);
    // Only the level-1 records News and Sport are offered, in table order. News is preselected
    // because it is also the first record.
    EXPECT_TRUE(choice.comboEnabled);
    EXPECT_EQ(choice.topLevel.titles, (Titles{"News", "Sport"}));
    EXPECT_EQ(choice.topLevel.preselected, "News");
    EXPECT_FALSE(choice.directoryIdText);
}

TEST_F(DirectoryChoiceTest, FirstRecordASubdirectoryLeavesTheTextUnset) {
    // Only reachable with records written elsewhere: a child before its parent.
    addDir(2, "Tech", 2, 1, 1);
    // The first record is Tech at level 2, so nothing is preselected, even though News follows it
    // as a top-level record.
    addDir(1, "News", 1, 0, 0);
    auto list = topLevelDirectories(dirs());
    EXPECT_EQ(list.titles, (Titles{"News"}));
    EXPECT_FALSE(list.preselected);
}

// News > A > X (ID 3) and News > B > X (ID 5): the titles point at the first X only.
class SameNamedDirectories : public CatalogueFixture {
protected:
    SameNamedDirectories() {
        addDir(1, "News", 1, 0, 0);
        addDir(2, "A", 2, 1, 1);
        addDir(3, "X", 3, 2, 1);
        addDir(4, "B", 2, 1, 1);
        addDir(5, "X", 3, 4, 1);
    }
};

TEST_F(SameNamedDirectories, TheNodesOwnRecordIsUsedWhenTheTreeKnowsIt) {
    // Record 5 is X at level 3, matching the node's title and the length of its path, so its own
    // ID is used for a directory node and a feed node alike.
    EXPECT_EQ(directoryIdOf(dirs(), dirNode({"News", "B", "X"}, 5)), 5);
    EXPECT_EQ(directoryIdOf(dirs(), feedNode("f", {"News", "B", "X"}, 5)), 5);
    EXPECT_EQ(chooseDirectory(dirs(), feedNode("f", {"News", "B", "X"}, 5)).directoryIdText, "5");
    // Without the record, titles are all there is.
    EXPECT_EQ(directoryIdOf(dirs(), dirNode({"News", "B", "X"})), 3);
}

TEST_F(SameNamedDirectories, ARecordThatNoLongerMatchesTheNodeGivesZero) {
    // Record 4 is B; record 5 sits at level 3 while the path has two titles; 99 does not exist.
    // Each mismatch gives 0 instead of falling back to the titles.
    EXPECT_EQ(directoryIdOf(dirs(), dirNode({"News", "B", "X"}, 4)), 0);   // title differs
    EXPECT_EQ(directoryIdOf(dirs(), dirNode({"News", "X"}, 5)), 0);        // level differs
    EXPECT_EQ(directoryIdOf(dirs(), dirNode({"News", "B", "X"}, 99)), 0);  // gone
}

}  // namespace
}  // namespace rindle::editing::test
