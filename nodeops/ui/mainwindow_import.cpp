// Files and folders dropped from the file manager: copied into the folder of the
// selected node and given nodes directly before it, at its level. The tree file is
// edited as text and the tree read back from it.

#include "app/ui/mainwindow.h"

#include "base/diskfile.h"
#include "base/globals.h"
#include "base/uiport.h"
#include "nodeops/dropimport.h"
#include "tree/nodepath.h"
#include "tree/treefile.h"
#include "tree/ui/nodetreewidget.h"

#include <QFileInfo>
#include <QTreeWidgetItem>

void TOrvaneF::FormDropFiles(const QStringList &paths)
{
    QTreeWidgetItem *anchorNode = TreeView1->currentItem();
    if (TreeView1->topLevelItemCount() == 0 || !anchorNode || paths.isEmpty() || treeChangeRefused())
        return;
    // The lines go into the tree file by their place in the tree on screen, so the file
    // must be that tree: a rename still waiting for the timer, or a change the file did
    // not take, is written first. A tree that was not read whole, or a file another
    // program changed, refuses (TreeWrite says why) before anything is copied.
    if (!TreeWrite())
        return;
    TreeDirty = false;
    LoadBusyCursor();
    const int sel = absoluteIndexOf(anchorNode);
    if (!TSaveNode(NodeName)) {
        RestoreCursor(); // the view holds text that could not be written; it stays
        return;
    }
    const QString destFolder = NodePaths::folderFsPath(BaseDir, GetPateNode(anchorNode));
    if (destFolder.isEmpty()) {
        RestoreCursor();
        return;
    }

    // The tree file as this window last wrote it; the write below still refuses it when
    // another program changed it in the meantime.
    const DropImportResult result = importDropped(paths, destFolder, m_treeFileBytes, sel);
    if (result.added > 0) {
        if (!writeTreeFileBytes(result.treeBytes)) {
            // The tree file (reported) does not name the copies: what this import made is
            // taken away again, so the folder holds no file without a node and the drop
            // can be made again.
            takeBackImport(result.made);
            RestoreCursor();
            return;
        }
        // Read back what was written: the tree, then the walk that gives every node its
        // icon and makes the first node current; the anchor is selected again.
        const TreeReadResult parsed = parseTreeFile(result.treeBytes);
        TreeView1->clear();
        fillTree(parsed.nodes);
        TreeReady = false;
        HideContentPanels();
        TreeIni();
        if (QTreeWidgetItem *anchor = nodeAt(sel + result.added))
            TreeView1->setCurrentItem(anchor);
        TreeView1->viewport()->update();
        TreeView1->setFocus();
    }
    RestoreCursor();

    if (!result.notCopied.isEmpty())
        ui().reportError(QStringLiteral("次の項目を書き込めないため取り込みませんでした\r") + result.notCopied.join(u'\r'));
    // Everything else left out is named in one message, by reason.
    QStringList leftOut;
    auto group = [&](const QString &why, const QStringList &items) {
        if (!items.isEmpty())
            leftOut.append(why + u'\r' + items.join(u'\r'));
    };
    group(QStringLiteral("次の項目は名前をTreeﾌｧｲﾙに保存できないため取り込みませんでした"), result.unstorable);
    group(QStringLiteral("次の項目は同じ名前の項目を先に取り込んだため取り込みませんでした"), result.sameName);
    group(QStringLiteral("次のフォルダーは取り込み先を含むため取り込みませんでした"), result.intoItself);
    if (!leftOut.isEmpty())
        ui().showMessage(leftOut.join(QStringLiteral("\r\r")));
}
