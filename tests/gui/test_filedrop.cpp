// Files and folders dropped from the file manager onto any part of the window: the
// copies, the tree file byte for byte, and what is selected and shown afterwards.

#include "base/diskfile.h"
#include "base/globals.h"
#include "nodeops/fsentry.h"
#include "support/disksnapshot.h"
#include "support/fileattrs.h"
#include "support/nodefiles.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// 0 Top (1 X.txt, 2 Y.txt), 3 last.TXT; dropped items come from src/ and other/.
struct DropTree : WindowFixture {
    explicit DropTree(const QString &tree = QStringLiteral("Top\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n"))
        : WindowFixture(tree, false)
    {
        dir.createFile(QStringLiteral("docs/Top/X.txt"), "x");
        dir.createFile(QStringLiteral("docs/Top/Y.txt"), "y");
        dir.createFile(QStringLiteral("docs/last.TXT"), "last");
        dir.createFile(QStringLiteral("src/a.txt"), "A\r\n");
        dir.createFile(QStringLiteral("src/b.bmp"), "BM");
        dir.createFile(QStringLiteral("src/F/g.txt"), "G");
        dir.createFile(QStringLiteral("src/F/H/h.txt"), "HH");
        dir.createFile(QStringLiteral("other/c.txt"), "C");
        window->FormActivate();
        window->resize(900, 700);
        window->show();
        ui.clear();
    }
    QString src(const QString &rel) const { return dir.file(QStringLiteral("src/") + rel); }
    QByteArray treeFile() const { return dir.read(QStringLiteral("docs/T.Orvan")); }

    // Drops the paths on the widget as the file manager does; true when it was accepted.
    bool dropOn(QWidget *target, const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents(); // the import runs just after the drop
        return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
    }

    // The tree on screen in the tree file's form.
    QByteArray shownTree() const
    {
        QString text;
        window->TreeView1->forEachNode([&](QTreeWidgetItem *item, int level) {
            text += QString(level, u'\t') + item->text(0) + QStringLiteral("\r\n");
        });
        return sjis(text);
    }

    // Drags node `from` to the point the hit test places "into" node `to` (before it,
    // when `before` is set), as the mouse does.
    void dragTo(int from, int to, bool before = false)
    {
        w().TreeView1->expandAll();
        const QRect r = w().TreeView1->visualItemRect(item(to));
        dragNode(from, QPoint(before ? r.left() - 6 : r.left() + 4, r.center().y()));
    }
};

TEST(FileDrop, EveryPartOfTheWindowTakesTheDropAndNoTextViewSwallowsIt)
{
    struct Row {
        const char *what;
        std::function<QWidget *(TOrvaneF &)> target;
    };
    const Row rows[] = {
        {"memo view", [](TOrvaneF &w) { return w.Memo1->viewport(); }},
        {"rich-text view", [](TOrvaneF &w) { return w.RichEdit1->viewport(); }},
        {"comment of a picture", [](TOrvaneF &w) { return w.MemoG->viewport(); }},
        {"tree", [](TOrvaneF &w) { return static_cast<QWidget *>(w.TreeView1->viewport()); }},
        {"status bar", [](TOrvaneF &w) { return static_cast<QWidget *>(w.StatusBar1); }},
    };
    for (const Row &r : rows) {
        DropTree fx;
        fx.click(1); // X.txt: its memo is shown, and the user types into it
        fx.w().Memo1->moveCursor(QTextCursor::End);
        fx.w().Memo1->insertPlainText(QStringLiteral(" typed"));
        const QString memoText = fx.w().Memo1->toPlainText();
        EXPECT_TRUE(fx.dropOn(r.target(fx.w()), {fx.src("b.bmp"), fx.src("a.txt")})) << r.what;
        EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\tb.bmp\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n")) << r.what;
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/a.txt")), QByteArray("A\r\n")) << r.what;
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/b.bmp")), QByteArray("BM")) << r.what;
        // What was typed reached the file before the import, and no view took the drop
        // as text: neither the links nor the bare paths.
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/X.txt")), QByteArray("x typed")) << r.what;
        EXPECT_TRUE(fx.dir.exists(QStringLiteral("src/a.txt"))) << r.what;
        EXPECT_EQ(fx.w().Memo1->toPlainText(), memoText) << r.what;
        for (const QString &dropped : {QStringLiteral("file:"), fx.src("a.txt")})
            EXPECT_FALSE(fx.w().RichEdit1->toPlainText().contains(dropped)) << r.what;
        // The anchor is selected again; the tree was read back collapsed and the first
        // node is the current one.
        ASSERT_TRUE(fx.w().TreeView1->currentItem()) << r.what;
        EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(3)) << r.what;
        EXPECT_EQ(fx.item(3)->text(0), QStringLiteral("X.txt")) << r.what;
        EXPECT_TRUE(fx.item(0)->isExpanded()) << r.what; // only so that the anchor can be seen
        EXPECT_EQ(NodeName, QStringLiteral("Top")) << r.what;
        EXPECT_TRUE(fx.ui.events.isEmpty()) << r.what;
    }
}

TEST(FileDrop, FolderWithItsContentAboveTheFiles)
{
    DropTree fx;
    fx.click(3); // last.TXT, at the top level
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("a.txt"), fx.src("F"), fx.dir.file(QStringLiteral("other/c.txt"))});
    const QByteArray tree = fx.treeFile();
    const QByteArray start = "Top\r\n\tX.txt\r\n\tY.txt\r\nF\r\n";
    const QByteArray end = "a.txt\r\nc.txt\r\nlast.TXT\r\n";
    ASSERT_TRUE(tree.startsWith(start)) << tree.constData();
    ASSERT_TRUE(tree.endsWith(end)) << tree.constData();
    const QByteArray inside = tree.mid(start.size(), tree.size() - start.size() - end.size());
    EXPECT_TRUE(inside == "\tg.txt\r\n\tH\r\n\t\th.txt\r\n" || inside == "\tH\r\n\t\th.txt\r\n\tg.txt\r\n")
        << inside.constData();
    EXPECT_EQ(diskSnapshot(fx.dir.file(QStringLiteral("docs/F"))), diskSnapshot(fx.src("F")));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/c.txt")), QByteArray("C"));
    EXPECT_EQ(fx.w().TreeView1->currentItem()->text(0), QStringLiteral("last.TXT"));
    // Read back collapsed; the first node is the current one.
    EXPECT_FALSE(fx.item(0)->isExpanded());
    EXPECT_FALSE(fx.w().findNode(QStringLiteral("\\"), QStringLiteral("F"))->isExpanded());
    EXPECT_EQ(NodeName, QStringLiteral("Top"));
}

TEST(FileDrop, NothingHappensWhenEveryNameIsTakenOrTheTreeIsEmpty)
{
    {
        DropTree fx;
        fx.dir.createFile(QStringLiteral("src/X.txt"), "another X");
        fx.click(2);
        const QByteArray before = fx.treeFile();
        fx.dropOn(fx.w().Memo1->viewport(), {fx.src("X.txt")});
        EXPECT_EQ(fx.treeFile(), before);
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/X.txt")), QByteArray("x"));
        EXPECT_TRUE(fx.ui.events.isEmpty());
        EXPECT_EQ(fx.w().TreeView1->currentItem()->text(0), QStringLiteral("Y.txt"));
    }
    {
        DropTree fx{QString()};
        fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("a.txt")});
        EXPECT_EQ(fx.treeFile(), QByteArray());
        EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/a.txt")));
    }
}

TEST(FileDrop, NamesTheTreeFileCannotHoldAreNamedInOneMessage)
{
    DropTree fx;
    fx.dir.createFile(QStringLiteral("src/emoji😀.txt"), "e");
    fx.dir.createFile(QStringLiteral("src/K/bad😀.txt"), "e");
    fx.click(1);
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("emoji😀.txt"), fx.src("K"), fx.src("a.txt")});
    EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n"));
    const QStringList messages = fx.ui.texts(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(fx.src("emoji😀.txt")));
    EXPECT_TRUE(messages[0].contains(fx.src("K")));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/K")));
}

TEST(FileDrop, APendingRenameReachesTheTreeFileFirst)
{
    DropTree fx;
    fx.click(2);
    // An in-place rename whose tree-file write still waits for the timer.
    ASSERT_TRUE(QFile::rename(fx.dir.file(QStringLiteral("docs/Top/Y.txt")), fx.dir.file(QStringLiteral("docs/Top/Z.txt"))));
    fx.item(2)->setText(0, QStringLiteral("Z.txt"));
    TreeDirty = true;
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("a.txt")});
    EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\tX.txt\r\n\ta.txt\r\n\tZ.txt\r\nlast.TXT\r\n"));
    EXPECT_FALSE(TreeDirty);
}

TEST(FileDrop, AFailedCopyStillGetsANodeThatShowsAsUnknown)
{
    DropTree fx;
    fx.click(1);
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("vanished.txt")});
    EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\tvanished.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n"));
    EXPECT_EQ(fx.ui.texts(QStringLiteral("message")), QStringList{QStringLiteral("Copy入力ファイルなし")});
    EXPECT_EQ(fx.item(1)->data(0, NodeTreeWidget::IconIndexRole).toInt(), 5);
}

// The window keeps the tree file's bytes to notice another program's changes. The import
// writes the file itself, and no later command may take that write for someone else's:
// each one after an import reaches the tree file, and the tree on screen is the file.
TEST(FileDrop, EveryTreeCommandWorksAfterAnImport)
{
    // After the import: 0 Top (1 a.txt, 2 X.txt, 3 Y.txt), 4 last.TXT.
    struct Row {
        const char *what;
        std::function<void(DropTree &)> command;
        QString expected;
    };
    const Row rows[] = {
        {"add",
         [](DropTree &f) {
             f.click(4);
             f.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("New"), KindFolder));
             f.w().ToolButtonAClick();
         },
         QStringLiteral("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\nNew\r\n")},
        {"delete",
         [](DropTree &f) {
             f.click(3);
             f.ui.nodeDialogAnswers.enqueue(confirmedDialog());
             f.w().ToolButtonNDClick();
         },
         QStringLiteral("Top\r\n\ta.txt\r\n\tX.txt\r\nlast.TXT\r\n")},
        {"rename",
         [](DropTree &f) {
             f.click(2);
             f.w().LabelEditing = true;
             QString s = QStringLiteral("Z.txt");
             f.w().TreeView1Edited(f.item(2), s);
             f.item(2)->setText(0, s);
         },
         QStringLiteral("Top\r\n\ta.txt\r\n\tZ.txt\r\n\tY.txt\r\nlast.TXT\r\n")},
        {"copy",
         [](DropTree &f) {
             f.click(1);
             f.w().ToolButtonNCClick();
         },
         QStringLiteral("Top\r\n\taのCopy.txt\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n")},
        {"drag move", [](DropTree &f) { f.dragTo(4, 0); },
         QStringLiteral("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\n\tlast.TXT\r\n")},
        {"drag reorder", [](DropTree &f) { f.dragTo(3, 1, true); },
         QStringLiteral("Top\r\n\tY.txt\r\n\ta.txt\r\n\tX.txt\r\nlast.TXT\r\n")},
        {"drag reorder, then another import",
         [](DropTree &f) {
             f.dragTo(3, 1, true);
             f.click(4);
             f.dropOn(f.w().TreeView1->viewport(), {f.dir.file(QStringLiteral("other/c.txt"))});
         },
         QStringLiteral("Top\r\n\tY.txt\r\n\ta.txt\r\n\tX.txt\r\nc.txt\r\nlast.TXT\r\n")},
        {"folder repair",
         [](DropTree &f) {
             f.dir.createFile(QStringLiteral("docs/Top/extra.txt"), "e");
             f.click(0);
             f.ui.yesNoAnswers.enqueue(true);
             f.w().MenuTreeMClick();
         },
         QStringLiteral("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\n\textra.txt\r\nlast.TXT\r\n")},
    };
    for (const Row &r : rows) {
        DropTree fx;
        fx.click(1);
        fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("a.txt")});
        ASSERT_EQ(fx.treeFile(), QByteArray("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n")) << r.what;
        fx.ui.clear();
        r.command(fx);
        EXPECT_EQ(fx.treeFile().toStdString(), sjis(r.expected).toStdString()) << r.what;
        EXPECT_EQ(fx.shownTree().toStdString(), fx.treeFile().toStdString()) << r.what;
        EXPECT_EQ(fx.ui.count(QStringLiteral("report")), 0) << r.what << " " << fx.ui.texts(QStringLiteral("report")).join(u'|').toStdString();
    }
}

// Items dropped from a search window may come from different folders and share a name:
// the first one has it, and the others are named in the one message with what else was
// left out, never given a second node naming the same file.
TEST(FileDrop, ASecondItemOfTheSameNameIsLeftOutAndNamed)
{
    DropTree fx;
    fx.dir.createFile(QStringLiteral("other/a.txt"), "other a");
    fx.dir.createFile(QStringLiteral("other/F/o.txt"), "other F");
    fx.dir.createFile(QStringLiteral("src/bad😀.txt"), "e");
    fx.click(1);
    fx.dropOn(fx.w().TreeView1->viewport(),
              {fx.src("a.txt"), fx.src("F"), fx.dir.file(QStringLiteral("other/a.txt")),
               fx.dir.file(QStringLiteral("other/F")), fx.src("bad😀.txt")});
    const QByteArray tree = fx.treeFile();
    EXPECT_EQ(tree.count("\ta.txt\r\n"), 1) << tree.constData();
    EXPECT_EQ(tree.count("\tF\r\n"), 1) << tree.constData();
    EXPECT_FALSE(tree.contains("o.txt")) << tree.constData();
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/a.txt")), QByteArray("A\r\n"));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/F/o.txt")));
    const QStringList messages = fx.ui.texts(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    for (const QString &left : {fx.dir.file(QStringLiteral("other/a.txt")), fx.dir.file(QStringLiteral("other/F")),
                                fx.src("bad😀.txt")})
        EXPECT_TRUE(messages[0].contains(left)) << left.toStdString();
    EXPECT_FALSE(messages[0].contains(fx.src("a.txt")));
}

// A tree file holding text after a NUL (the tree cannot hold it) is kept beside under a
// dated name before the import writes the file, as every other write of the tree does.
TEST(FileDrop, ATreeFileWithBytesAfterANulIsKeptBesideFirst)
{
    const QByteArray original("Top\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n\0after the NUL\r\n", 48);
    DropTree fx;
    ASSERT_TRUE(DiskFile::writeAtomic(fx.treePath, original));
    fx.ui.fileAnswers.enqueue(fx.treePath);
    fx.w().ToolButtonTOClick(); // read again: the window knows the file as it is now
    fx.w().TreeView1->expandAll();
    fx.click(1);
    fx.ui.clear();
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("a.txt")});
    EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n"));
    const QStringList kept = QDir(fx.dir.file(QStringLiteral("docs"))).entryList({QStringLiteral("T.Orvan.*.bak")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/") + kept.first()), original);
    EXPECT_EQ(fx.ui.texts(QStringLiteral("message")).filter(kept.first()).size(), 1);
}

// When the tree file does not take the new lines, the import takes back what it made and
// nothing else: a folder or file that appeared in the destination while it copied (another
// program's) stays, and so does everything the drop did not make.
TEST(FileDrop, ARefusedTreeFileTakesBackOnlyWhatTheImportMade)
{
    DropTree fx;
    fx.dir.createFile(QStringLiteral("src/E/e.txt"), "E");
    fx.dir.createFile(QStringLiteral("src/c.txt"), "ours");
    bool appeared = false;
    FsEntry::setBeforeCopyTakesItsName([&](const QString &) {
        if (std::exchange(appeared, true))
            return;
        fx.dir.createFile(QStringLiteral("docs/Top/F/precious.txt"), "theirs");
        fx.dir.createFile(QStringLiteral("docs/Top/c.txt"), "theirs");
        // Turned read-only once the import is under way: a tree file read-only from the
        // start is refused before anything is copied.
        setReadOnly(fx.treePath, true);
    });
    fx.click(1);
    const QStringList sources = diskSnapshot(fx.dir.file(QStringLiteral("src")));
    fx.dropOn(fx.w().TreeView1->viewport(), {fx.src("E"), fx.src("F"), fx.src("c.txt")});
    FsEntry::setBeforeCopyTakesItsName({});
    setReadOnly(fx.treePath, false);
    ASSERT_TRUE(appeared);
    EXPECT_EQ(fx.treeFile(), QByteArray("Top\r\n\tX.txt\r\n\tY.txt\r\nlast.TXT\r\n"));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/E")));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/F/precious.txt")), QByteArray("theirs"));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/F/g.txt")));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/c.txt")), QByteArray("theirs"));
    EXPECT_EQ(diskSnapshot(fx.dir.file(QStringLiteral("src"))), sources);
    EXPECT_GE(fx.ui.count(QStringLiteral("report")), 1);
}

} // namespace
