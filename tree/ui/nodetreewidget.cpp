/*
 * Shows the tree's nodes in one column and converts between a node and its pre-order number, using
 * subtree sizes remembered per folder item and dropped upward whenever rows change below it.
 * Alongside the items it keeps a TreeImage, the tree file's lines: fill builds it from the bytes
 * read, and the model's row and data signals then patch it at each changed node's pre-order number
 * until too many patches make it give the image up. Name edits pass through editedHandler and keys
 * through keyDownHandler. Only node drags from this same widget are accepted, and dragOverHandler
 * and dropHandler decide the move.
 */
#include "tree/ui/nodetreewidget.h"

#include "base/sjiscodec.h"
#include "tree/treefile.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Hands a committed name to the tree's editedHandler before the node takes it over.
class NodeNameDelegate : public QStyledItemDelegate
{
public:
    // itemOf turns the edited index back into its tree item for the handler.
    NodeNameDelegate(NodeTreeWidget *tree, std::function<QTreeWidgetItem *(const QModelIndex &)> itemOf)
        : QStyledItemDelegate(tree)
        , m_tree(tree)
        , m_itemOf(std::move(itemOf))
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        // Without a line editor or a handler, the base delegate stores the name unchanged.
        if (!line || !m_tree->editedHandler) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // The model stores text as it stands after the handler returns, not the editor's text read
        // again.
        QString text = line->text();
        m_tree->editedHandler(m_itemOf(index), text);
        model->setData(index, text, Qt::EditRole);
    }

private:
    NodeTreeWidget *m_tree;
    std::function<QTreeWidgetItem *(const QModelIndex &)> m_itemOf;
};

// MIME type of a node drag; its payload is only the dragToken, never the node itself.
const QString kNodeDragFormat = QStringLiteral("application/x-orvane-tree-node");

} // namespace

NodeTreeWidget::NodeTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing opens only when code asks for it; no click or key starts it on its own.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    // Nodes are dragged within the tree only; what a drop does is the window's handler's
    // decision, never the item model's.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setItemDelegate(new NodeNameDelegate(this, [this](const QModelIndex &index) { return itemFromIndex(index); }));

    // Remembered subtree sizes go when anything changes below them. The tree file's image
    // takes the lines of nodes about to go while their places are still known, and the
    // lines of new nodes once their places are known again.
    QAbstractItemModel *m = model();
    // Qt runs these slots in connection order, so this runs before the lambda below forgets sizes,
    // and the counts and positions it takes still describe the rows about to go.
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, &NodeTreeWidget::imageRowsRemoving);
    // New rows make every ancestor's size stale. Connected before imageRowsInserted, so
    // absoluteIndexOf there already counts the new rows.
    connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
        forgetUpwards(parent.isValid() ? itemFromIndex(parent) : invisibleRootItem());
    });
    connect(m, &QAbstractItemModel::rowsInserted, this, &NodeTreeWidget::imageRowsInserted);
    connect(m, &QAbstractItemModel::dataChanged, this, &NodeTreeWidget::imageDataChanged);
    // Sizes are keyed by item address, so removed items drop theirs and a later item at the same
    // address cannot inherit one.
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        QTreeWidgetItem *p = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
        for (int row = first; row <= last; ++row)
            forgetSubtree(p->child(row));
        forgetUpwards(p);
    });
    // Every structural or data change of the model adds one to m_changes.
    auto count = [this] { ++m_changes; };
    connect(m, &QAbstractItemModel::rowsInserted, this, count);
    connect(m, &QAbstractItemModel::rowsRemoved, this, count);
    connect(m, &QAbstractItemModel::rowsMoved, this, count);
    connect(m, &QAbstractItemModel::dataChanged, this, count);
    connect(m, &QAbstractItemModel::layoutChanged, this, count);
    connect(m, &QAbstractItemModel::modelReset, this, count);
    // Moves, layout changes and resets can shift any number of nodes, so sizes and the image are
    // dropped rather than patched; with m_imageKept false the image slots ignore every change
    // until setImage.
    auto forgetAll = [this] {
        m_subtreeSize.clear();
        m_imageKept = false;
        m_image = TreeImage();
    };
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, forgetAll);
    connect(m, &QAbstractItemModel::rowsMoved, this, forgetAll);
    connect(m, &QAbstractItemModel::layoutChanged, this, forgetAll);
}

// Otherwise the model's own teardown would still reach lambdas that capture this.
NodeTreeWidget::~NodeTreeWidget()
{
    // The model outlives this part of the object and empties itself later.
    model()->disconnect(this);
}

int NodeTreeWidget::subtreeSize(QTreeWidgetItem *item) const
{
    // Leaves (most nodes) are not remembered: their size is always one.
    if (item->childCount() == 0)
        return 1;
    if (const auto it = m_subtreeSize.constFind(item); it != m_subtreeSize.cend())
        return *it;
    // Children before their parent, without recursion: a tree file may nest very deep.
    struct Frame { QTreeWidgetItem *item; int next; int size; };
    // Each frame holds an item, its next child to look at and the size summed so far, starting at
    // one for the item itself.
    QList<Frame> stack{{item, 0, 1}};
    int done = 0;
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        if (top.next < top.item->childCount()) {
            QTreeWidgetItem *child = top.item->child(top.next++);
            // Leaf children and remembered children add at once; any other child gets its own
            // frame and is added when that frame finishes.
            if (child->childCount() == 0)
                top.size += 1;
            else if (const auto it = m_subtreeSize.constFind(child); it != m_subtreeSize.cend())
                top.size += *it;
            else
                stack.append({child, 0, 1});
            continue;
        }
        // Every folder finished on the way is remembered, not only item. Example: a folder with
        // two leaves and a subfolder holding one leaf gives 1 + 1 + 1 + 2 = 5.
        done = top.size;
        m_subtreeSize.insert(top.item, done);
        stack.removeLast();
        if (!stack.isEmpty())
            stack.last().size += done;
    }
    return done;
}

void NodeTreeWidget::forgetUpwards(QTreeWidgetItem *item)
{
    for (; item; item = item->parent())
        m_subtreeSize.remove(item);
    // A top-level item's parent() is null, so the walk above never reaches the invisible root; it
    // is removed here explicitly.
    m_subtreeSize.remove(invisibleRootItem());
}

void NodeTreeWidget::forgetSubtree(QTreeWidgetItem *item)
{
    QList<QTreeWidgetItem *> pending{item};
    // Stops once nothing is remembered, since nothing is then left to remove; null entries are
    // skipped.
    while (!pending.isEmpty() && !m_subtreeSize.isEmpty()) {
        QTreeWidgetItem *next = pending.takeLast();
        if (!next)
            continue;
        m_subtreeSize.remove(next);
        for (int i = 0, n = next->childCount(); i < n; ++i)
            pending.append(next->child(i));
    }
}

int NodeTreeWidget::nodeCount() const
{
    // The root counts itself as one: three top-level leaves give a root size of 4 and a count of
    // 3.
    return subtreeSize(invisibleRootItem()) - 1;
}

int NodeTreeWidget::absoluteIndexOf(QTreeWidgetItem *node) const
{
    // -1 for null or for an item of another tree.
    if (!node || node->treeWidget() != this)
        return -1;
    int index = 0;
    // Climbs to the top, adding at each level the sizes of earlier siblings plus one for a real
    // parent. Example: top-level A with children a1, a2, then B; for a2 that is size(a1) = 1 plus
    // 1 for A, then nothing at A's level, so 2.
    for (QTreeWidgetItem *item = node; item; item = item->parent()) {
        QTreeWidgetItem *parent = item->parent() ? item->parent() : invisibleRootItem();
        const int row = parent->indexOfChild(item);
        for (int i = 0; i < row; ++i)
            index += subtreeSize(parent->child(i));
        if (item->parent())
            index += 1; // the parent itself comes first
    }
    return index;
}

QTreeWidgetItem *NodeTreeWidget::nodeAt(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    // The inverse of absoluteIndexOf: at each level it skips siblings whose whole subtree lies
    // before the number, and past the end it returns nullptr.
    QTreeWidgetItem *parent = invisibleRootItem();
    int left = absoluteIndex;
    for (;;) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0, n = parent->childCount(); i < n; ++i) {
            QTreeWidgetItem *child = parent->child(i);
            const int size = subtreeSize(child);
            if (left < size) {
                found = child;
                break;
            }
            left -= size;
        }
        if (!found)
            return nullptr;
        // Zero left means the child itself; otherwise one is taken off for it and the search goes
        // on among its children. Example, same tree: 2 lands in A (size 3), leaves 1, skips a1 and
        // finds a2.
        if (left == 0)
            return found;
        left -= 1;
        parent = found;
    }
}

QTreeWidgetItem *NodeTreeWidget::findByPath(const QStringList &ancestors, const QString &name) const
{
    // Depth first along the names, so that of several nodes with the same path the
    // first in pre-order is found.
    std::function<QTreeWidgetItem *(QTreeWidgetItem *, int)> search = [&](QTreeWidgetItem *parent, int depth) -> QTreeWidgetItem * {
        // Depths before ancestors.size() match the ancestor names in order; at that depth the
        // node's own name is matched and returned. With no ancestors this matches a top-level
        // node.
        const QString &want = depth < ancestors.size() ? ancestors.at(depth) : name;
        for (int i = 0, n = parent->childCount(); i < n; ++i) {
            QTreeWidgetItem *child = parent->child(i);
            if (child->text(0) != want)
                continue;
            if (depth == ancestors.size())
                return child;
            // A matching ancestor without the node does not end the search; later siblings with
            // the same name are tried.
            if (QTreeWidgetItem *hit = search(child, depth + 1))
                return hit;
        }
        return nullptr;
    };
    return search(invisibleRootItem(), 0);
}

void NodeTreeWidget::forEachNode(const std::function<void(QTreeWidgetItem *, int)> &visit) const
{
    // An explicit stack: deep trees must not run out of call stack.
    struct Frame { QTreeWidgetItem *parent; int next; };
    QList<Frame> stack{{invisibleRootItem(), 0}};
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        if (top.next >= top.parent->childCount()) {
            stack.removeLast();
            continue;
        }
        QTreeWidgetItem *item = top.parent->child(top.next++);
        // Visits every node, collapsed or not, in pre-order; depth is 0 for top-level nodes, since
        // their frame is the only one.
        visit(item, int(stack.size()) - 1);
        if (item->childCount() > 0)
            stack.append({item, 0});
    }
}

void NodeTreeWidget::fill(const QList<TreeLine> &nodes)
{
    QList<QTreeWidgetItem *> roots;
    QList<QTreeWidgetItem *> lastAtLevel;
    // The tree file's bytes for these nodes are made on the way, from the bytes read.
    TreeImage::Lines lines;
    // Lines come in pre-order, each at most one level deeper than the line before, so
    // lastAtLevel[level - 1] is the parent.
    for (const TreeLine &line : nodes) {
        QTreeWidgetItem *item = newNodeItem(line.text);
        // Raw bytes are kept only when encoding the name again does not give back the bytes read.
        if (!line.raw.isEmpty() && Sjis::encode(line.text).bytes != line.raw)
            item->setData(0, RawNameRole, line.raw);
        lines.add(line.level, line.text, line.raw);
        // Shrinking drops deeper slots, so a line cannot attach to an item left over from an
        // earlier branch.
        lastAtLevel.resize(line.level + 1);
        lastAtLevel[line.level] = item;
        if (line.level == 0)
            roots.append(item);
        else
            lastAtLevel[line.level - 1]->addChild(item);
    }
    addTopLevelItems(roots);
    // Whatever the row signals of this insertion did to the image, it is then replaced by the one
    // built from the bytes read.
    setImage(TreeImage(std::move(lines)));
}

void NodeTreeWidget::setImage(TreeImage &&image)
{
    m_image = std::move(image);
    m_imageKept = true;
    // A fresh image starts with no patches counted.
    m_imageEdits = 0;
}

const TreeImage &NodeTreeWidget::image()
{
    // Reading the image starts a new patch budget, so the limit applies only to edits between two
    // reads.
    m_imageEdits = 0;
    return m_image;
}

bool NodeTreeWidget::imageEdited()
{
    // Each change moves the lines after it; a command that changes many nodes at once (a
    // folder repair) makes the image again when it is next needed, in one pass.
    constexpr int kMaxEdits = 128;
    // The 128th patch since the last read or set still applies; the 129th drops the image and
    // returns false.
    if (++m_imageEdits <= kMaxEdits)
        return true;
    m_imageKept = false;
    m_image = TreeImage();
    return false;
}

int NodeTreeWidget::levelOf(const QTreeWidgetItem *item) const
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

void NodeTreeWidget::appendLines(TreeImage::Lines &lines, QTreeWidgetItem *node, int level) const
{
    struct Frame { QTreeWidgetItem *item; int next; };
    QList<Frame> stack;
    auto add = [&](QTreeWidgetItem *item) {
        // The level is the node's own plus the frames open. Example: a node at level 2 with one
        // child gives lines at 2, then 3.
        lines.add(level + int(stack.size()), item->text(0), item->data(0, RawNameRole).toByteArray());
        if (item->childCount() > 0)
            stack.append({item, 0});
    };
    add(node);
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        if (top.next >= top.item->childCount()) {
            stack.removeLast();
            continue;
        }
        add(top.item->child(top.next++));
    }
}

TreeImage::Lines NodeTreeWidget::allLines() const
{
    TreeImage::Lines lines;
    for (int i = 0, n = topLevelItemCount(); i < n; ++i)
        appendLines(lines, topLevelItem(i), 0);
    return lines;
}

void NodeTreeWidget::imageRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!m_imageKept || !imageEdited())
        return;
    QTreeWidgetItem *p = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    // Top-level rows get level 0; others sit one below their parent.
    const int level = parent.isValid() ? levelOf(p) + 1 : 0;
    TreeImage::Lines lines;
    for (int row = first; row <= last; ++row)
        appendLines(lines, p->child(row), level);
    // New rows' lines go in at the first new row's pre-order number, replacing no lines.
    m_image.replace(absoluteIndexOf(p->child(first)), 0, lines);
}

void NodeTreeWidget::imageRowsRemoving(const QModelIndex &parent, int first, int last)
{
    if (!m_imageKept || !imageEdited())
        return;
    QTreeWidgetItem *p = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    int count = 0;
    // Every node under the removed rows loses its line, counted while the rows still exist.
    for (int row = first; row <= last; ++row)
        count += subtreeSize(p->child(row));
    m_image.replace(absoluteIndexOf(p->child(first)), count, TreeImage::Lines());
}

void NodeTreeWidget::imageDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QList<int> &roles)
{
    // Only a name (or its bytes as read) changes a line; icons and the like do not.
    if (!m_imageKept
        || !(roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)
             || roles.contains(RawNameRole))
        || !imageEdited())
        return;
    const QModelIndex parent = topLeft.parent();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        QTreeWidgetItem *item = itemFromIndex(model()->index(row, 0, parent));
        if (!item)
            continue;
        TreeImage::Lines line;
        line.add(levelOf(item), item->text(0), item->data(0, RawNameRole).toByteArray());
        // Each renamed row replaces exactly its own line, at its level.
        m_image.replace(absoluteIndexOf(item), 1, line);
    }
}

void NodeTreeWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    // Emitted after the editor closes, whether the edit was committed or cancelled.
    emit editEnded();
}

namespace {

// A node of the tree: its icon index is a plain number and its icon comes from the
// tree's icon list when the view asks for it.
class NodeItem : public QTreeWidgetItem
{
public:
    NodeItem() : QTreeWidgetItem(UserType) {}

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == NodeTreeWidget::IconIndexRole)
            return m_iconIndex >= 0 ? QVariant(m_iconIndex) : QVariant();
        // The icon is looked up in the tree's list at every request; an index beyond the list, or
        // an item outside a NodeTreeWidget, falls back to the base data.
        if (column == 0 && role == Qt::DecorationRole && m_iconIndex >= 0) {
            const auto *tree = qobject_cast<const NodeTreeWidget *>(treeWidget());
            const QList<QIcon> *icons = tree ? tree->nodeIcons() : nullptr;
            if (icons && m_iconIndex < icons->size())
                return icons->at(m_iconIndex);
        }
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant &value) override
    {
        if (column == 0 && role == NodeTreeWidget::IconIndexRole) {
            // An invalid value clears the icon to -1; setting the same index again sends no
            // change.
            const int index = value.isValid() ? value.toInt() : -1;
            if (index != m_iconIndex) {
                m_iconIndex = index;
                emitDataChanged();
            }
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

    QTreeWidgetItem *clone() const override
    {
        auto *copy = new NodeItem;
        *static_cast<QTreeWidgetItem *>(copy) = *this; // text, flags and other data
        // The base assignment copies neither children nor m_iconIndex, so both are copied here.
        copy->m_iconIndex = m_iconIndex;
        // A copy may go into a tree without the icon list: it carries its icon itself.
        const QVariant icon = data(0, Qt::DecorationRole);
        if (icon.isValid())
            copy->QTreeWidgetItem::setData(0, Qt::DecorationRole, icon);
        for (int i = 0; i < childCount(); ++i)
            copy->addChild(child(i)->clone());
        return copy;
    }

private:
    int m_iconIndex = -1;
};

} // namespace

QTreeWidgetItem *NodeTreeWidget::newNodeItem(const QString &name)
{
    auto *item = new NodeItem;
    item->setText(0, name);
    // Every node can be renamed, dragged and dropped onto.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    return item;
}

void NodeTreeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // Sent after the base handling, for the left and right buttons only.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit mouseUp();
}

void NodeTreeWidget::keyPressEvent(QKeyEvent *event)
{
    // A handler returning true consumes the key; the base widget never sees it.
    if (keyDownHandler && keyDownHandler(event)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

namespace {
// Identifies the tree a node drag started in: this process and this widget.
QByteArray dragToken(const NodeTreeWidget *tree)
{
    // Process id and widget address in hex; a drag from another process or another tree carries a
    // different token.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
        + QByteArray::number(quintptr(tree), 16);
}
} // namespace

QMimeData *NodeTreeWidget::nodeDragMimeData() const
{
    auto *data = new QMimeData;
    data->setData(kNodeDragFormat, dragToken(this));
    return data;
}

bool NodeTreeWidget::isOwnDrag(const QDropEvent *event) const
{
    // The token also matches when source() gives no widget.
    return event->source() == this || event->mimeData()->data(kNodeDragFormat) == dragToken(this);
}

DropHit NodeTreeWidget::hitAt(const QPoint &viewportPos) const
{
    DropHit hit;
    hit.x = viewportPos.x();
    QTreeWidgetItem *item = itemAt(viewportPos);
    if (!item) {
        // No row here: below the last node when the point lies under the last visible row.
        QTreeWidgetItem *last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
        // Descends through expanded last children to the bottom row on screen.
        while (last && last->isExpanded() && last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        const QRect lastRect = last ? visualItemRect(last) : QRect();
        // Only points inside the viewport's width count as below the last node.
        hit.belowLastNode = last && viewportPos.y() > lastRect.bottom() && viewportPos.x() >= 0
            && viewportPos.x() < viewport()->width();
        return hit;
    }
    const QModelIndex index = indexFromItem(item);
    const QRect rect = visualRect(index); // the icon and text part of the row
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    const int contentWidth = itemDelegateForIndex(index)->sizeHint(option, index).width();
    hit.onNode = true;
    hit.contentLeft = rect.left();
    // The delegate's width measured from the row's left: left 40 and width 60 give contentRight
    // 99.
    hit.contentRight = rect.left() + contentWidth - 1;
    return hit;
}

void NodeTreeWidget::startDrag(Qt::DropActions)
{
    if (!currentItem())
        return;
    // The item model never removes or adds rows for a drop: the handler does the move.
    auto *drag = new QDrag(this);
    drag->setMimeData(nodeDragMimeData());
    // exec returns once the drag ends; its result is unused, since dropHandler has already made
    // any move.
    drag->exec(Qt::MoveAction);
}

void NodeTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NodeTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event); // scrolls and opens folders while the mouse waits
    // Accepted only when dragOverHandler exists and agrees for this point; the action is always a
    // move.
    const bool accept = dragOverHandler && dragOverHandler(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->setAccepted(accept);
}

void NodeTreeWidget::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    // Accepted as a move whatever dropHandler then does; the base drop handling is never called,
    // so the model copies no rows.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (dropHandler)
        dropHandler(event->position().toPoint());
}
