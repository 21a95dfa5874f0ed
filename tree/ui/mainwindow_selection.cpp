// Node paths, kinds and the selection handler: what happens when a node is chosen.

#include "app/ui/mainwindow.h"

#include "base/beneath.h"
#include "base/globals.h"
#include "settings/oleiconregistry.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/ui/nodetreewidget.h"

#include <QAction>

// Ancestors are gathered bottom up and prepended, so the list runs from the top level down; a null
// or top-level node gives an empty list.
QString TOrvaneF::GetPateNode(QTreeWidgetItem *node) const
{
    QStringList ancestors;
    for (QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ancestors.prepend(p->text(0));
    return NodePaths::folderPath(ancestors);
}

QString TOrvaneF::fullPathOf(QTreeWidgetItem *node) const
{
    // node must not be null, since its text is read directly.
    return NodePaths::fullPath(BaseDir, GetPateNode(node), node->text(0));
}

int TOrvaneF::iconIndexFor(int kind, const QString &upperExt) const
{
    // Only OLE nodes get their icon from the extension; for every other kind the kind value is
    // itself the icon index.
    return kind == KindOle ? OLEImageNo(upperExt) : kind;
}

void TOrvaneF::setNodeIcon(QTreeWidgetItem *node, int index)
{
    // The index is stored even when it falls outside ImageList2; such an item is then given an
    // empty icon.
    node->setData(0, NodeTreeWidget::IconIndexRole, index);
    // Node items take their icon from the tree's list by that index; any other item
    // carries its own.
    if (node->type() != QTreeWidgetItem::UserType)
        node->setIcon(0, index >= 0 && index < ImageList2.size() ? ImageList2.at(index) : QIcon());
}

QTreeWidgetItem *TOrvaneF::nodeAt(int absoluteIndex) const
{
    return TreeView1->nodeAt(absoluteIndex);
}

int TOrvaneF::absoluteIndexOf(QTreeWidgetItem *node) const
{
    return TreeView1->absoluteIndexOf(node);
}

// Counts the parents, so a top-level node is at level 0.
int TOrvaneF::levelOf(QTreeWidgetItem *node)
{
    int level = 0;
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

QTreeWidgetItem *TOrvaneF::findNode(const QString &folderPath, const QString &name) const
{
    // "\A\B\" names the ancestors A and B; "\" a top-level node.
    if (!folderPath.startsWith(u'\\') || !folderPath.endsWith(u'\\'))
        return nullptr;
    // For example, "\A\B\" has size 5, and mid(1, 3) gives "A\B", which splits into A and B. A
    // lone "\" is checked apart, because mid would leave an empty string that splits into one
    // empty name.
    const QStringList ancestors = folderPath.size() == 1
                                      ? QStringList()
                                      : folderPath.mid(1, folderPath.size() - 2).split(u'\\');
    return TreeView1->findByPath(ancestors, name);
}

int TOrvaneF::nodeCount() const
{
    return TreeView1->nodeCount();
}

void TOrvaneF::TreeView()
{
    if (TreeView1->topLevelItemCount() == 0 || TreeBusy)
        return;
    // All three status fields are cleared before anything else, so a refusal or an empty selection
    // leaves only its own message.
    setStatus(0, QString());
    setStatus(1, QString());
    setStatus(2, QString());
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node) {
        setStatus(2, QStringLiteral("指定ﾉｰﾄﾞなし"));
        return;
    }
    // The previous node is saved while NodePath, NodeName and NodeKind still describe it.
    // TSaveNode builds its path and picks its save from them.
    if (!NodeName.isEmpty() && !TSaveNode(NodeName)) {
        // The view holds text that could not be written: stay on its node.
        if (QTreeWidgetItem *current = findNode(NodePath, NodeName))
            TreeView1->setCurrentItem(current);
        return;
    }

    // The node's fields are updated only after that save, so from here the rest of the window
    // describes the new node.
    NodePath = GetPateNode(node);
    NodeName = node->text(0);
    NodeExt = NodePaths::extOf(NodeName);
    NodeKind = NodeTypeSet(NodePaths::fullPath(BaseDir, NodePath, NodeName), NodeExt);
    setNodeIcon(node, iconIndexFor(NodeKind, NodeExt));
    MenuDsp();
    // While TreeReady is false, only the icon and the menus are updated; no file is read.
    if (TreeReady) {
        TReadNode();
        // A node that a link leads out of the tree's folder is shown; the status bar says
        // that nothing is changed through it.
        const Beneath::Refusal outside =
            Beneath::refusalFor(NodePaths::fullPath(BaseDir, NodePath, NodeName), Beneath::Last::Followed);
        if (outside.kind == Beneath::Refusal::Outside)
            setStatus(2, outside.reason() + QStringLiteral("（表示のみ、変更はしません）"));
        // The level is shown counting from 1, and the position is the node's 1-based pre-order
        // index over the total.
        setStatus(0, QStringLiteral("第%1階層").arg(levelOf(node) + 1));
        setStatus(1, QStringLiteral(" %1/%2").arg(absoluteIndexOf(node) + 1).arg(nodeCount()));
    }
}

void TOrvaneF::TreeIniSel(const QString &folderPath, const QString &name)
{
    // A path that names no node does nothing.
    QTreeWidgetItem *node = findNode(folderPath, name);
    if (!node)
        return;
    TreeView1->setCurrentItem(node);
    // TreeView is called directly, so the previous node is saved and the chosen one read.
    TreeView();
    TreeView1->viewport()->update();
    TreeView1->setFocus();
}

void TOrvaneF::MenuDsp()
{
    // Only a folder enables ToolButtonI and MenuNC; every other node enables the P buttons and
    // menus; only a memo enables the 2 and T entries.
    const bool folder = NodeKind == KindFolder;
    const bool memo = NodeKind == KindMemo;
    ToolButtonI->setEnabled(folder);
    MenuNC->setEnabled(folder);
    ToolButtonP->setEnabled(!folder);
    MenuNPV->setEnabled(!folder);
    MenuNP->setEnabled(!folder);
    ToolButton2->setEnabled(memo);
    MenuN2->setEnabled(memo);
    MenuNTAdd->setEnabled(memo);
    MenuNTDel->setEnabled(memo);
}

void TOrvaneF::HideContentPanels()
{
    for (QWidget *panel : {PanelMemo, PanelRichEdit, PanelGra, PanelSam, PanelOLE})
        panel->hide();
    PanelB->setVisible(BottomPanelOn);
    // Each status field is set to a single space rather than emptied.
    setStatus(0, QStringLiteral(" "));
    setStatus(1, QStringLiteral(" "));
    setStatus(2, QStringLiteral(" "));
}

void TOrvaneF::TreeView1MouseUp()
{
    TreeView();
    TreeView1->setFocus();
}
