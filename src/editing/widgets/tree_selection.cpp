/*
 * Turns the tree's selected index into a SelectedNode: its kind, title, containing directory's ID
 * and the directory titles from the top level down.
 */
#include "editing/widgets/tree_selection.h"

#include <QTreeWidgetItem>
#include <algorithm>

#include "tree/widgets/catalogue_tree.h"

namespace rindle::editing {

std::optional<SelectedNode> selectedNodeOf(const tree::CatalogueTree& tree) {
    const int index = tree.selectedIndex();
    if (index < 0) return std::nullopt;
    SelectedNode node;
    node.kind = tree.isDirectory(index) ? SelectedNode::Kind::Directory : SelectedNode::Kind::Feed;
    node.title = tree.text(index);
    const QTreeWidgetItem* item = tree.node(index);
    // A feed's directory is its parent item, a directory is its own; a feed with no parent leaves
    // the ID and titles empty.
    const QTreeWidgetItem* directory = node.isFeed() ? item->parent() : item;
    if (directory) node.directoryId = tree.directoryId(tree.indexOf(directory));
    for (const QTreeWidgetItem* at = directory; at; at = at->parent())
        node.directoryTitles.push_back(tree.text(tree.indexOf(at)));
    // The walk collects titles from the directory upward, so reversing puts the top-level title
    // first.
    std::reverse(node.directoryTitles.begin(), node.directoryTitles.end());
    return node;
}

}  // namespace rindle::editing
