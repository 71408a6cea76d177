#pragma once
// The catalogue tree of the main window (TreeView1). Nodes are addressed by their depth-first
// position counted from 0 ("node index"). The loader only ever appends a node as the last child
// of a node on the path to the most recently added one, so the new node always has the highest
// index: we keep the nodes in a vector in index order and reach any of them in constant time.
// Should a node ever be added elsewhere, the vector is rebuilt once on the next lookup.
//
// A node carries an image index and a selected-image index (a directory node has both equal to
// DirImageIndex, a feed node 31 and 30) and, for a directory node built by the loader, the ID
// of its directory record, so that commands acting on the selected directory find the right
// record even when two directories share a title and level.
#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <optional>
#include <string>
#include <vector>

#include "store/catalogue.h"

namespace rindle::tree {

class CatalogueTree : public QTreeWidget, public store::ExpansionTree {
    Q_OBJECT

public:
    static constexpr int DirImageIndex = 0;
    static constexpr int FeedImageIndex = 31;
    static constexpr int FeedSelectedImageIndex = 30;

    explicit CatalogueTree(QWidget* parent = nullptr);

    // Removes every node (and every remembered directory ID). Hides QTreeWidget::clear so the
    // index stays in step; always clear through this class.
    void clear();
    // Appends a top-level node after all others; returns its node index.
    int addTopLevel(const QString& text);
    // Appends a node as the last child of the node at parentIndex; returns its node index.
    // std::out_of_range when there is no node at parentIndex.
    int addChild(int parentIndex, const QString& text);
    // std::out_of_range for a bad index, here and in every call below that takes one.
    void setImages(int index, int imageIndex, int selectedImageIndex);
    // Expands the node at index; its descendants keep their own state.
    using QTreeWidget::expand;
    void expand(int index);

    // Node by index, nullptr when there is none; and the index of a node (-1 when not ours).
    QTreeWidgetItem* node(int index) const;
    int indexOf(const QTreeWidgetItem* item) const;

    // The selected node's index, -1 when none is selected.
    int selectedIndex() const;
    // Makes the node at index the only selected node and gives it the focus; -1 clears the
    // selection (no node selected afterwards).
    void selectIndex(int index);
    int imageIndex(int index) const;
    int selectedImageIndex(int index) const;

    // The directory record ID of a directory node, when known (set by the window from what the
    // loader reports; cleared by clear()).
    void setDirectoryId(int index, int id);

    // Picture shown for an image index; by default the style's folder and file pictures.
    void setImageIcon(int imageIndex, const QIcon& icon);

    // store::ExpansionTree
    int nodeCount() const override;
    bool isDirectory(int index) const override;  // selected-image index == DirImageIndex
    int level(int index) const override;
    std::string text(int index) const override;
    std::string topLevelText(int index) const override;
    bool isExpanded(int index) const override;
    std::optional<int> directoryId(int index) const override;

Q_SIGNALS:
    // A left click (press and release) on the tree: TreeView1Click.
    void leftClicked();
    // Any mouse button pressed over the tree, position in the tree's viewport coordinates:
    // TreeView1MouseDown.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // A key pressed while the tree has the focus (Qt key code), sent before the tree's own key
    // handling, which still takes place: TreeView1KeyDown.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* at(int index) const;  // throws std::out_of_range
    void rebuildIndex() const;
    void applyIcon(QTreeWidgetItem* item) const;
    bool isOnLastPath(const QTreeWidgetItem* parent) const;

    mutable std::vector<QTreeWidgetItem*> nodes_;
    mutable bool indexStale_ = false;
    QHash<int, QIcon> icons_;
};

}  // namespace rindle::tree
