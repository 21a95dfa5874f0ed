// Folder-node repair: every file and sub-folder directly inside a folder node's folder
// that no child node stands for gets one. Nodes are only added, never removed or
// renamed. Entries that child nodes stand for only ignoring letter case, or under the
// Shift-JIS bytes of their names, may first take the nodes' names.

#include "app/ui/mainwindow.h"

#include "base/beneath.h"
#include "base/globals.h"
#include "base/uiport.h"
#include "nodeops/folderdiff.h"
#include "nodeops/leftovers.h"
#include "nodeops/namefix.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/treefile.h"
#include "tree/ui/nodetreewidget.h"

#include <QSet>
#include <QTreeWidgetItem>

namespace {

void expandWithAllBelow(QTreeWidgetItem *node)
{
    if (node->childCount() == 0)
        return;
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandWithAllBelow(node->child(i));
}

// The folder node with its ancestors, root first, then its children: all the entries
// its children's renames need.
QList<TreeLine> branchOf(QTreeWidgetItem *folderNode, int *folderIndex)
{
    QList<TreeLine> lines;
    for (QTreeWidgetItem *n = folderNode; n; n = n->parent())
        lines.prepend(TreeLine{0, n->text(0), {}});
    for (int i = 0; i < lines.size(); ++i)
        lines[i].level = i;
    *folderIndex = int(lines.size()) - 1;
    for (int i = 0; i < folderNode->childCount(); ++i)
        lines.append(TreeLine{*folderIndex + 1, folderNode->child(i)->text(0), {}});
    return lines;
}

} // namespace

void TOrvaneF::renameMisnamedChildren(QTreeWidgetItem *folderNode)
{
    int folderIndex = 0;
    const QList<FolderDiff::NodeEntry> entries = FolderDiff::resolveTree(branchOf(folderNode, &folderIndex), BaseDir);
    const QList<NameFix::Step> planned = NameFix::run(entries, false, folderIndex);
    int files = 0;
    for (const NameFix::Step &s : planned)
        files += s.side ? 0 : 1;
    if (files == 0
        || !ui().askYesNo(ProgName, QStringLiteral("名前の大文字・小文字か文字コードだけがノードと違うファイル・フォルダーが"
                                                  "%1件あります。\r先にノードの名前に変更しますか？")
                                        .arg(files)))
        return;
    QStringList failed;
    for (const NameFix::Step &s : NameFix::run(entries, true, folderIndex))
        if (!s.done)
            failed.append(QStringLiteral("%1 -> %2 (%3)").arg(EntryNames::shownBytes(s.from), s.to, s.error));
    // A renamed entry may now be found where it was not: the kinds of the children again.
    const QString dir = NodePaths::fullPath(BaseDir, NodePath, NodeName) + u'/';
    for (int i = 0; i < folderNode->childCount(); ++i) {
        QTreeWidgetItem *child = folderNode->child(i);
        const QString ext = NodePaths::extOf(child->text(0));
        setNodeIcon(child, iconIndexFor(NodeTypeSet(NodePaths::entryFsPath(dir, child->text(0)), ext), ext));
    }
    if (!failed.isEmpty())
        ui().showMessage(QStringLiteral("次の名前は変更できませんでした\r") + failed.join(u'\r'));
}

void TOrvaneF::MenuTreeMClick()
{
    if (treeChangeRefused())
        return;
    QTreeWidgetItem *folderNode = TreeView1->currentItem();
    if (!folderNode) {
        setStatus(2, QStringLiteral("ﾉｰﾄﾞが選択されていません"));
        return;
    }
    // The folder read from disk and the node the additions go under must be one node.
    TreeView();
    if (TreeView1->currentItem() != folderNode || folderNode->text(0) != NodeName
        || GetPateNode(folderNode) != NodePath)
        return;
    if (NodeKind != KindFolder)
        return;
    // What a link leads to outside the tree's folder is shown, but never made part of the tree.
    if (const Beneath::Refusal refusal =
            Beneath::refusalFor(NodePaths::fullPath(BaseDir, NodePath, NodeName), Beneath::Last::Followed);
        refusal.kind == Beneath::Refusal::Outside) {
        Beneath::tell(refusal);
        return;
    }
    if (!ui().askYesNo(ProgName, QStringLiteral("フォルダーノードの修復処理を実行しますか？\r"
                                                "(同一階層を実ファイルにあわせてノードの追加処理をおこないます)")))
        return;

    renameMisnamedChildren(folderNode);
    const QString dir = NodePaths::fullPath(BaseDir, NodePath, NodeName) + u'/';
    LoadBusyCursor();
    Leftovers::removeIn(dir); // the folder is listed now anyway
    QSet<QString> children;
    for (int i = 0; i < folderNode->childCount(); ++i)
        children.insert(folderNode->child(i)->text(0));
    const FolderDiff::RepairPasses passes = FolderDiff::repairAdditions(FolderDiff::entriesWithoutNode(dir, children));

    int added = 0;
    QList<QTreeWidgetItem *> addedItems;
    QStringList unstorable;
    for (const QStringList &pass : {passes.first, passes.second}) {
        // Only the last addition of a pass is made current and shown; a folder with many
        // new files is repaired without loading each of them.
        QList<QTreeWidgetItem *> items;
        for (const QString &name : pass) {
            if (!nameFitsTreeFile(name) || !NodePaths::isSafeName(name)) {
                unstorable.append(name);
                continue;
            }
            const QString ext = NodePaths::extOf(name);
            QTreeWidgetItem *item = NodeTreeWidget::newNodeItem(name);
            setNodeIcon(item, iconIndexFor(NodeTypeSet(dir + name, ext), ext));
            items.append(item);
        }
        if (items.isEmpty())
            continue;
        TreeBusy = true; // no selection runs while the nodes go in
        folderNode->addChildren(items);
        expandWithAllBelow(folderNode);
        added += int(items.size());
        addedItems += items;
        TreeBusy = false;
        TreeView1->setCurrentItem(items.last());
        TreeView();
        TreeView1->viewport()->update();
        TreeView1->setFocus();
    }
    TreeBusy = false;
    RestoreCursor();

    if (!unstorable.isEmpty())
        ui().showMessage(QStringLiteral("次の名前はTreeﾌｧｲﾙに保存できないためノードを追加しませんでした\r")
                         + unstorable.join(u'\r'));
    if (added > 0) {
        if (!TreeWrite()) {
            // Reported. The tree file is as it was, so the tree on screen is too: the
            // repair can be made again once the disk allows.
            TreeBusy = true;
            for (QTreeWidgetItem *item : std::as_const(addedItems))
                delete item;
            TreeBusy = false;
            TreeView1->setCurrentItem(folderNode);
            TreeView();
            return;
        }
        ui().showMessage(QStringLiteral("フォルダーノードを修復しました。\r追加件数は、%1件です。\r"
                                        "不要なノードは確認のうえ削除して下さい。")
                             .arg(added));
    } else {
        ui().showMessage(QStringLiteral("フォルダーノードを修復しました。\r追加ノードはありません"));
    }
}
