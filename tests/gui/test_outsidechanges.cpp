// Other programs change what the window shows: a sync tool renames a new version over
// the shown memo, an editor writes it in place, a file is deleted, another machine's
// copy of the tree file arrives. The window follows within a second, with nothing lost:
// an untouched view shows the new content, typed text and an outside change give the
// conflict question at once and both texts survive, a deletion is said and the text
// stays, a changed tree file is read again in place.

#include "base/globals.h"
#include "support/nodefiles.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const QByteArray Rich = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS;}}\\pard\\f0 rich\\par\r\n}\r\n";
const QByteArray RichByOther = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS;}}\\pard\\f0 other\\par\r\n}\r\n";
const int WithinMs = 1000;

// 0 Box (1 in.TXT), 2 memo.TXT, 3 rich.rtf, 4 pic.bmp
struct OutsideTree : WindowFixture {
    OutsideTree()
        : WindowFixture(QStringLiteral("Box\r\n\tin.TXT\r\nmemo.TXT\r\nrich.rtf\r\npic.bmp\r\n"), false)
    {
        dir.createFile(QStringLiteral("docs/Box/in.TXT"), "in");
        dir.createFile(QStringLiteral("docs/memo.TXT"), "first line\r\nsecond line\r\nthird");
        dir.createFile(QStringLiteral("docs/rich.rtf"), Rich);
        dir.createFile(QStringLiteral("docs/pic.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/pic.bmp.TMEM"), "comment");
        window->FormActivate();
    }
    // Within a second of now, or false.
    static bool soon(const std::function<bool()> &done) { return QTest::qWaitFor(done, WithinMs); }
    QString status() { return w().statusText(2); }
    QStringList others(const QString &besides) const
    {
        QStringList names = QDir(dir.file(QStringLiteral("docs"))).entryList(QDir::Files);
        names.removeAll(QStringLiteral("T.Orvan"));
        names.removeAll(besides);
        names.removeAll(QStringLiteral("memo.TXT"));
        names.removeAll(QStringLiteral("rich.rtf"));
        names.removeAll(QStringLiteral("pic.bmp"));
        names.removeAll(QStringLiteral("pic.bmp.TMEM"));
        return names;
    }
};

// The two ways other programs save: a new file renamed over the old one, or in place.
void byRename(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".sync-tmp");
    QFile f(temporary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
}

void inPlace(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using Save = void (*)(const QString &, const QByteArray &);

TEST(OutsideChanges, AnUntouchedViewShowsTheNewContentWithinASecond)
{
    struct Row {
        const char *what;
        int node;
        const char *file;
        QByteArray byOther;
        QString shown; // what the view then holds
    };
    const Row rows[] = {
        {"memo", 2, "docs/memo.TXT", "first line\r\nchanged line\r\nthird", QStringLiteral("first line\nchanged line\nthird")},
        {"comment", 4, "docs/pic.bmp.TMEM", "new comment", QStringLiteral("new comment")},
        {"rich text", 3, "docs/rich.rtf", RichByOther, QStringLiteral("other")},
    };
    for (const Row &r : rows) {
        for (const Save save : {Save(byRename), Save(inPlace)}) {
            const char *how = save == Save(byRename) ? "renamed over" : "written in place";
            OutsideTree fx;
            fx.click(r.node);
            const auto shown = [&] {
                if (r.node == 2)
                    return fx.w().Memo1->toPlainText();
                if (r.node == 4)
                    return fx.w().MemoG->toPlainText();
                return fx.w().RichEdit1->toPlainText().trimmed();
            };
            if (r.node == 2) { // the caret stays where it was
                QTextCursor c = fx.w().Memo1->textCursor();
                c.setPosition(5);
                fx.w().Memo1->setTextCursor(c);
            }
            fx.ui.clear();
            save(fx.dir.file(QString::fromLatin1(r.file)), r.byOther);
            EXPECT_TRUE(fx.soon([&] { return shown() == r.shown; })) << r.what << ", " << how << ": " << shown().toStdString();
            EXPECT_TRUE(fx.status().contains(QStringLiteral("他のプログラムが変更した内容"))) << r.what << ", " << how;
            if (r.node == 2)
                EXPECT_EQ(fx.w().Memo1->textCursor().position(), 5) << how;
            EXPECT_TRUE(fx.ui.events.isEmpty()) << r.what << ", " << how;
            fx.click(0);
            EXPECT_EQ(fx.dir.read(QString::fromLatin1(r.file)), r.byOther) << r.what << ", " << how;
            EXPECT_TRUE(fx.ui.events.isEmpty()) << r.what << ", " << how;
        }
    }
}

TEST(OutsideChanges, TypedTextAndAnOutsideChangeAskAtOnceAndBothSurvive)
{
    for (const bool keepEdits : {false, true}) {
        OutsideTree fx;
        fx.click(2);
        fx.w().Memo1->moveCursor(QTextCursor::End);
        fx.w().Memo1->insertPlainText(QStringLiteral("+typed"));
        fx.ui.keepEditsAnswers.enqueue(keepEdits);
        byRename(fx.dir.file(QStringLiteral("docs/memo.TXT")), "by other");
        // Asked without the user leaving the memo.
        EXPECT_TRUE(fx.soon([&] { return fx.ui.count(QStringLiteral("conflict")) == 1; })) << keepEdits;
        EXPECT_EQ(NodeName, QStringLiteral("memo.TXT"));
        const QByteArray mine = "first line\r\nsecond line\r\nthird+typed";
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/memo.TXT")), keepEdits ? mine : QByteArray("by other")) << keepEdits;
        const QStringList beside = fx.others(QString());
        ASSERT_EQ(beside.size(), 1) << keepEdits << beside.join(u' ').toStdString();
        EXPECT_EQ(fx.dir.read(QStringLiteral("docs/") + beside.first()), keepEdits ? QByteArray("by other") : mine) << keepEdits;
        // Asked once: leaving writes nothing more and asks nothing more.
        fx.ui.clear();
        fx.click(0);
        EXPECT_EQ(fx.ui.count(QStringLiteral("conflict")), 0) << keepEdits;
        EXPECT_EQ(fx.others(QString()).size(), 1) << keepEdits;
    }
}

TEST(OutsideChanges, ADeletedFileIsSaidAtOnceAndTheTextStays)
{
    OutsideTree fx;
    fx.click(2);
    ASSERT_TRUE(QFile::remove(fx.dir.file(QStringLiteral("docs/memo.TXT"))));
    EXPECT_TRUE(fx.soon([&] { return fx.status().contains(QStringLiteral("削除")); })) << fx.status().toStdString();
    EXPECT_TRUE(fx.status().contains(QStringLiteral("memo.TXT")));
    EXPECT_EQ(fx.w().Memo1->toPlainText(), QStringLiteral("first line\nsecond line\nthird"));
    EXPECT_TRUE(fx.ui.events.isEmpty());
    // The user decides: typing and leaving makes the file again with the text.
    fx.w().Memo1->moveCursor(QTextCursor::End);
    fx.w().Memo1->insertPlainText(QStringLiteral("+kept"));
    fx.click(0);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/memo.TXT")), QByteArray("first line\r\nsecond line\r\nthird+kept"));
}

TEST(OutsideChanges, ATreeFileChangedElsewhereIsReadAgainInPlace)
{
    OutsideTree fx;
    fx.w().TreeView1->expandItem(fx.item(0));
    fx.click(2); // memo.TXT shown
    fx.w().Memo1->moveCursor(QTextCursor::End);
    fx.w().Memo1->insertPlainText(QStringLiteral("+typed"));
    fx.dir.createFile(QStringLiteral("docs/added.TXT"), "added");
    // Another machine added a node, removed one and renamed the folder's child.
    byRename(fx.treePath, "Box\r\n\tin2.TXT\r\nmemo.TXT\r\nadded.TXT\r\npic.bmp\r\n");
    EXPECT_TRUE(fx.soon([&] { return fx.w().nodeCount() == 5 && fx.item(3)->text(0) == u"added.TXT"; }));
    EXPECT_TRUE(fx.status().contains(QStringLiteral("読み直しました"))) << fx.status().toStdString();
    EXPECT_EQ(fx.item(1)->text(0), QStringLiteral("in2.TXT"));
    EXPECT_TRUE(fx.item(0)->isExpanded());
    EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(2));
    EXPECT_TRUE(fx.w().Memo1->toPlainText().endsWith(QStringLiteral("+typed")));
    EXPECT_TRUE(fx.ui.events.isEmpty());
    // The next change of the tree goes through, and the typed text reaches its file.
    fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("next.TXT"), 1));
    fx.w().ToolButtonAClick();
    EXPECT_EQ(fx.ui.count(QStringLiteral("report")), 0);
    EXPECT_TRUE(fx.dir.read(QStringLiteral("docs/T.Orvan")).contains("next.TXT"));
    EXPECT_TRUE(fx.dir.read(QStringLiteral("docs/T.Orvan")).contains("added.TXT"));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/memo.TXT")), QByteArray("first line\r\nsecond line\r\nthird+typed"));
}

// A rename waiting for the timer and another program's change of the tree file: the
// tree on screen goes into the file, the other version is kept beside, the user is told.
TEST(OutsideChanges, APendingRenameAndAnOutsideChangeOfTheTreeFileKeepBoth)
{
    OutsideTree fx;
    fx.item(4)->setText(0, QStringLiteral("pic2.bmp"));
    TreeDirty = true;
    const QByteArray theirs = "Box\r\n\tin.TXT\r\nmemo.TXT\r\nrich.rtf\r\npic.bmp\r\ntheirs.TXT\r\n";
    byRename(fx.treePath, theirs);
    EXPECT_TRUE(fx.soon([&] { return fx.ui.count(QStringLiteral("message")) == 1; }));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/T.Orvan")), QByteArray("Box\r\n\tin.TXT\r\nmemo.TXT\r\nrich.rtf\r\npic2.bmp\r\n"));
    const QStringList beside = fx.others(QString()).filter(QStringLiteral("T ("));
    ASSERT_EQ(beside.size(), 1);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/") + beside.first()), theirs);
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("message")).first().contains(beside.first()));
    EXPECT_FALSE(TreeDirty);
}

// Files of nodes in open folders deleted, made again or changed in kind: the icons
// follow, and nothing is added to the tree or taken from it.
TEST(OutsideChanges, IconsFollowFilesDeletedAndMadeAgainInOpenFolders)
{
    OutsideTree fx;
    fx.w().TreeView1->expandItem(fx.item(0));
    fx.click(2);
    const auto icon = [&fx](int node) { return fx.item(node)->data(0, NodeTreeWidget::IconIndexRole).toInt(); };
    ASSERT_EQ(icon(1), int(KindMemo));
    ASSERT_EQ(icon(3), int(KindRich));
    ASSERT_TRUE(QFile::remove(fx.dir.file(QStringLiteral("docs/Box/in.TXT"))));
    ASSERT_TRUE(QFile::remove(fx.dir.file(QStringLiteral("docs/rich.rtf"))));
    EXPECT_TRUE(fx.soon([&] { return icon(1) == int(KindUnknown) && icon(3) == int(KindUnknown); }));
    fx.dir.createFile(QStringLiteral("docs/Box/in.TXT"), "back");
    fx.dir.createDir(QStringLiteral("docs/rich.rtf")); // a folder in its place
    EXPECT_TRUE(fx.soon([&] { return icon(1) == int(KindMemo) && icon(3) == int(KindFolder); }));
    EXPECT_EQ(fx.w().nodeCount(), 5);
    EXPECT_TRUE(fx.ui.events.isEmpty());
    // A file with no node in the shown node's folder is counted, not taken in.
    fx.dir.createFile(QStringLiteral("docs/loose.txt"), "no node");
    EXPECT_TRUE(fx.soon([&] { return fx.status().contains(QStringLiteral("ノードのないファイルが 1 個")); }))
        << fx.status().toStdString();
    EXPECT_EQ(fx.w().nodeCount(), 5);
}

TEST(OutsideChanges, ConflictCopiesOfTheShownFileAreSaid)
{
    OutsideTree fx;
    fx.click(2);
    fx.dir.createFile(QStringLiteral("docs/memo.sync-conflict-20240305-101500-ABCDEF1.TXT"), "other machine");
    EXPECT_TRUE(fx.soon([&] { return fx.status().contains(QStringLiteral("競合コピー")); })) << fx.status().toStdString();
    EXPECT_TRUE(fx.status().contains(QStringLiteral("memo.sync-conflict-20240305-101500-ABCDEF1.TXT")));
    // Said again whenever the node is shown.
    fx.click(0);
    EXPECT_FALSE(fx.status().contains(QStringLiteral("競合コピー")));
    fx.click(2);
    EXPECT_TRUE(fx.status().contains(QStringLiteral("競合コピー")));
}

} // namespace
