/*
 * Keeps a Qt tree widget and a vector of its items in depth-first order, so that a node index maps
 * straight to an item. When a node is added as the last child of a node on the path to the last
 * item, a push_back keeps the vector correct; any other insert marks it stale, and every lookup
 * through node, indexOf or nodeCount rebuilds it first. Images are stored as integer indexes in
 * item data roles and turned into icons through icons_, with the selected image used for the
 * current item. Mouse and key events are passed on as signals.
 */
#include "tree/widgets/catalogue_tree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <stdexcept>
#include <string>

namespace rindle::tree {

namespace {

// These roles lie above Qt::UserRole, so they cannot collide with the roles Qt itself uses for
// display data.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kDirectoryIdRole = Qt::UserRole + 3;

std::string toStd(const QString& s) { return s.toStdString(); }

}  // namespace

CatalogueTree::CatalogueTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Every row has the same height: lets the view lay out thousands of nodes cheaply.
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Icons are keyed by image index; indexes 30 and 31 share one picture, so a feed node looks
    // the same whether it is current or not.
    icons_.insert(DirImageIndex, style()->standardIcon(QStyle::SP_DirIcon));
    const QIcon feed = QIcon::fromTheme(QStringLiteral("application-rss+xml"),
                                        style()->standardIcon(QStyle::SP_FileIcon));
    icons_.insert(FeedImageIndex, feed);
    icons_.insert(FeedSelectedImageIndex, feed);
    // A node shows its selected image while selected.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // The previous item goes back to its plain image first; the new current item then
                // takes its selected image, since applyIcon compares against currentItem().
                if (previous) applyIcon(previous);
                if (current) applyIcon(current);
            });
}

// Resetting the stale flag is correct here because an empty vector exactly matches an empty tree.
void CatalogueTree::clear() {
    QTreeWidget::clear();
    nodes_.clear();
    indexStale_ = false;
}

// Walks from the last item up to the root. For nodes 0 A and 1 A/B, the parents A and B are both
// on the path, so a new child of either gets index 2; a new child of some earlier sibling of A
// would not.
bool CatalogueTree::isOnLastPath(const QTreeWidgetItem* parent) const {
    if (nodes_.empty()) return false;
    for (const QTreeWidgetItem* p = nodes_.back(); p; p = p->parent())
        if (p == parent) return true;
    return false;
}

namespace {

// A new node shows picture 0 until told otherwise, as nodes of the tree always have.
QTreeWidgetItem* newNode(const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kImageRole, 0);
    item->setData(0, kSelectedImageRole, 0);
    return item;
}

}  // namespace

int CatalogueTree::addTopLevel(const QString& text) {
    // Any stale vector is rebuilt first, so the push_back lands at the index a depth-first walk
    // would give.
    rebuildIndex();
    auto* item = newNode(text);
    addTopLevelItem(item);
    nodes_.push_back(item);
    return static_cast<int>(nodes_.size()) - 1;
}

int CatalogueTree::addChild(int parentIndex, const QString& text) {
    QTreeWidgetItem* parent = at(parentIndex);
    // This must be decided before the item is attached; at() has already rebuilt a stale vector,
    // so nodes_.back() is the real last node.
    const bool appendsInOrder = isOnLastPath(parent);
    auto* item = newNode(text);
    parent->addChild(item);
    if (appendsInOrder) {
        nodes_.push_back(item);
        return static_cast<int>(nodes_.size()) - 1;
    }
    // The vector is now out of order; indexOf rebuilds it before searching, so the returned index
    // is still correct.
    indexStale_ = true;
    return indexOf(item);
}

void CatalogueTree::setImages(int index, int imageIndex, int selectedImageIndex) {
    QTreeWidgetItem* item = at(index);
    item->setData(0, kImageRole, imageIndex);
    item->setData(0, kSelectedImageRole, selectedImageIndex);
    applyIcon(item);
}

void CatalogueTree::expand(int index) { at(index)->setExpanded(true); }

QTreeWidgetItem* CatalogueTree::node(int index) const {
    rebuildIndex();
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
    return nodes_[static_cast<size_t>(index)];
}

QTreeWidgetItem* CatalogueTree::at(int index) const {
    QTreeWidgetItem* item = node(index);
    if (!item)
        throw std::out_of_range("Tree node index " + std::to_string(index) + " out of bounds");
    return item;
}

int CatalogueTree::indexOf(const QTreeWidgetItem* item) const {
    if (!item) return -1;
    rebuildIndex();
    // Nodes are most often asked for near the end (the one just added).
    for (size_t i = nodes_.size(); i-- > 0;)
        if (nodes_[i] == item) return static_cast<int>(i);
    return -1;
}

// Items are pushed onto the stack in reverse so that they pop first-child first, which gives
// preorder: A, A/B, A/C, then D.
void CatalogueTree::rebuildIndex() const {
    if (!indexStale_) return;
    nodes_.clear();
    std::vector<QTreeWidgetItem*> stack;
    for (int i = topLevelItemCount(); i-- > 0;) stack.push_back(topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        nodes_.push_back(item);
        for (int i = item->childCount(); i-- > 0;) stack.push_back(item->child(i));
    }
    indexStale_ = false;
}

int CatalogueTree::selectedIndex() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (items.isEmpty()) return -1;
    return indexOf(items.front());
}

void CatalogueTree::selectIndex(int index) {
    if (index < 0) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem* item = at(index);
    // setCurrentItem fires currentItemChanged, which switches the node to its selected image.
    setCurrentItem(item);
    item->setSelected(true);
    setFocus(Qt::MouseFocusReason);
}

int CatalogueTree::imageIndex(int index) const { return at(index)->data(0, kImageRole).toInt(); }

int CatalogueTree::selectedImageIndex(int index) const {
    return at(index)->data(0, kSelectedImageRole).toInt();
}

void CatalogueTree::setDirectoryId(int index, int id) {
    at(index)->setData(0, kDirectoryIdRole, id);
}

void CatalogueTree::setImageIcon(int imageIndex, const QIcon& icon) {
    icons_.insert(imageIndex, icon);
    // nodeCount() rebuilds a stale vector before nodes_ is walked, so every item gets refreshed.
    for (int i = 0, n = nodeCount(); i < n; ++i) applyIcon(nodes_[static_cast<size_t>(i)]);
}

void CatalogueTree::applyIcon(QTreeWidgetItem* item) const {
    // An image index with no icon gives an empty QIcon.
    const int image = item == currentItem() ? item->data(0, kSelectedImageRole).toInt()
                                            : item->data(0, kImageRole).toInt();
    item->setIcon(0, icons_.value(image));
}

int CatalogueTree::nodeCount() const {
    rebuildIndex();
    return static_cast<int>(nodes_.size());
}

bool CatalogueTree::isDirectory(int index) const {
    // newNode sets both images to 0, so a node that setImages never touched counts as a directory.
    return selectedImageIndex(index) == DirImageIndex;
}

int CatalogueTree::level(int index) const {
    int level = 1;
    // A top-level node has no parent and counts as level 1; each ancestor adds one.
    for (const QTreeWidgetItem* p = at(index)->parent(); p; p = p->parent()) ++level;
    return level;
}

std::string CatalogueTree::text(int index) const { return toStd(at(index)->text(0)); }

std::string CatalogueTree::topLevelText(int index) const {
    const QTreeWidgetItem* item = at(index);
    while (item->parent()) item = item->parent();
    return toStd(item->text(0));
}

bool CatalogueTree::isExpanded(int index) const { return at(index)->isExpanded(); }

std::optional<int> CatalogueTree::directoryId(int index) const {
    const QVariant id = at(index)->data(0, kDirectoryIdRole);
    // A node with no stored ID, or one whose images mark it as a feed, gives nullopt.
    if (!id.isValid() || !isDirectory(index)) return std::nullopt;
    return id.toInt();
}

void CatalogueTree::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so selection and current item are already updated when
    // listeners get the signal.
    QTreeWidget::mousePressEvent(event);
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void CatalogueTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT leftClicked();
}

void CatalogueTree::keyPressEvent(QKeyEvent* event) {
    // The signal is sent before the base handler, so listeners see the selection as it was before
    // any key navigation.
    Q_EMIT keyPressed(event->key(), event->modifiers());
    QTreeWidget::keyPressEvent(event);
}

}  // namespace rindle::tree
