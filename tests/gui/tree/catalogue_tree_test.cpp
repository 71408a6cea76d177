/*
 * Drives CatalogueTree directly, with no window or catalogue behind it. Nodes are appended through
 * addTopLevel and addChild, which return the node's depth-first index, and every other accessor
 * takes that index. The tests check the index order, the refusal of bad indexes, images and
 * directory ids, expansion that stays on one node, the lack of in-place editing, and the signals
 * for mouse presses, left clicks and keys. The last two tests show the widget and drive it with
 * QTest events.
 */
#include "tree/widgets/catalogue_tree.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>
#include <string>

namespace rindle::tree {
namespace {

// Node texts in index order, each prefixed by its level's indentation.
std::string outline(const CatalogueTree& tree) {
    std::string s;
    // Level 1 is the top level, so top-level nodes get no indentation and each deeper level adds
    // two spaces; a level 3 node gets four.
    for (int i = 0; i < tree.nodeCount(); ++i)
        s += std::string(static_cast<size_t>(2 * (tree.level(i) - 1)), ' ') + tree.text(i) + "\n";
    return s;
}

TEST(CatalogueTree, IndexesNodesDepthFirstAsTheyAreAppended) {
    CatalogueTree tree;
    EXPECT_EQ(tree.addTopLevel("A"), 0);
    EXPECT_EQ(tree.addChild(0, "C"), 1);
    EXPECT_EQ(tree.addChild(1, "f2"), 2);
    // f1 is appended to A after C already has a child, yet it takes index 3, after the whole
    // subtree of C, and B then follows at 4.
    EXPECT_EQ(tree.addChild(0, "f1"), 3);
    EXPECT_EQ(tree.addTopLevel("B"), 4);
    EXPECT_EQ(tree.addChild(4, "f3"), 5);
    EXPECT_EQ(outline(tree), "A\n  C\n    f2\n  f1\nB\n  f3\n");
    // topLevelText names the top-level ancestor of any node, here of f2 two levels down and of f3
    // under B.
    EXPECT_EQ(tree.topLevelText(2), "A");
    EXPECT_EQ(tree.topLevelText(5), "B");
    // indexOf is the inverse of node for every index.
    for (int i = 0; i < tree.nodeCount(); ++i) EXPECT_EQ(tree.indexOf(tree.node(i)), i);
}

TEST(CatalogueTree, NodeAddedOutOfOrderStillGetsItsDepthFirstIndex) {
    CatalogueTree tree;
    tree.addTopLevel("A");
    tree.addChild(0, "a1");
    tree.addTopLevel("B");
    // A child of A now lies before B in depth-first order.
    EXPECT_EQ(tree.addChild(0, "a2"), 2);
    // Inserting a2 at index 2 shifted B from 2 to 3, so later calls must use the new index.
    EXPECT_EQ(tree.text(3), "B");
    EXPECT_EQ(tree.addChild(3, "b1"), 4);
    EXPECT_EQ(outline(tree), "A\n  a1\n  a2\nB\n  b1\n");
}

TEST(CatalogueTree, BadIndexesAreRefused) {
    CatalogueTree tree;
    // On an empty tree even index 0 is out of range for addChild.
    EXPECT_THROW(tree.addChild(0, "x"), std::out_of_range);
    tree.addTopLevel("A");
    EXPECT_THROW(tree.addChild(1, "x"), std::out_of_range);
    EXPECT_THROW(tree.addChild(-1, "x"), std::out_of_range);
    EXPECT_THROW(tree.setImages(5, 0, 0), std::out_of_range);
    EXPECT_THROW(tree.expand(1), std::out_of_range);
    // node answers an unknown index with nullptr instead of throwing, and none of the refused
    // calls above added a node.
    EXPECT_EQ(tree.node(1), nullptr);
    EXPECT_EQ(tree.nodeCount(), 1);
}

TEST(CatalogueTree, ImagesTellDirectoriesFromFeedsAndIdsStayWithDirectories) {
    CatalogueTree tree;
    tree.addTopLevel("Dir");
    tree.setImages(0, CatalogueTree::DirImageIndex, CatalogueTree::DirImageIndex);
    tree.addChild(0, "Feed");
    tree.setImages(1, CatalogueTree::FeedImageIndex, CatalogueTree::FeedSelectedImageIndex);
    // isDirectory is decided by the image: the directory image marks a directory, the feed images
    // mark a feed.
    EXPECT_TRUE(tree.isDirectory(0));
    EXPECT_FALSE(tree.isDirectory(1));
    EXPECT_EQ(tree.imageIndex(1), 31);
    EXPECT_EQ(tree.selectedImageIndex(1), 30);

    EXPECT_EQ(tree.directoryId(0), std::nullopt);
    tree.setDirectoryId(0, 17);
    EXPECT_EQ(tree.directoryId(0), 17);
    // clear drops ids along with nodes, so a new node at index 0 does not inherit 17.
    tree.clear();
    EXPECT_EQ(tree.nodeCount(), 0);
    tree.addTopLevel("Dir");
    tree.setImages(0, 0, 0);
    EXPECT_EQ(tree.directoryId(0), std::nullopt);
}

TEST(CatalogueTree, ExpandingANodeLeavesItsDescendantsAsTheyWere) {
    CatalogueTree tree;
    tree.addTopLevel("A");
    tree.addChild(0, "B");
    tree.addChild(1, "C");
    // expand opens only the node given; B stays collapsed even though it has a child of its own.
    tree.expand(0);
    EXPECT_TRUE(tree.isExpanded(0));
    EXPECT_FALSE(tree.isExpanded(1));
}

TEST(CatalogueTree, TitlesCannotBeEditedInPlace) {
    CatalogueTree tree;
    tree.addTopLevel("A");
    tree.show();
    // Both a double-click and F2 are tried; neither opens an editor or changes the text.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {},
                       tree.visualItemRect(tree.node(0)).center());
    QTest::keyClick(&tree, Qt::Key_F2);
    EXPECT_EQ(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(tree.isPersistentEditorOpen(tree.node(0)));
    EXPECT_EQ(tree.text(0), "A");
}

TEST(CatalogueTree, ReportsPressesClicksAndKeysAndKeepsItsOwnKeyHandling) {
    CatalogueTree tree;
    tree.addTopLevel("A");
    tree.addTopLevel("B");
    tree.resize(200, 200);
    tree.show();
    QSignalSpy pressed(&tree, &CatalogueTree::mousePressed);
    QSignalSpy clicked(&tree, &CatalogueTree::leftClicked);
    QSignalSpy keys(&tree, &CatalogueTree::keyPressed);
    const QPoint onB = tree.visualItemRect(tree.node(1)).center();
    // The right click is reported through mousePressed, with the button as argument 0 and the
    // viewport position as argument 2, but leftClicked stays silent until the left click below.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, onB);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][2].toPoint(), onB);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onB);
    EXPECT_EQ(clicked.count(), 1);

    tree.selectIndex(0);
    QTest::keyClick(&tree, Qt::Key_Down, Qt::ShiftModifier);
    // QTest presses Shift first; the tree reports every key, modifiers included.
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last()[0].toInt(), static_cast<int>(Qt::Key_Down));
    EXPECT_EQ(tree.selectedIndex(), 1);  // the tree still moved its selection
}

}  // namespace
}  // namespace rindle::tree
