// A tree from someone else may hold links that lead out of its folder. Every command
// that touches the disk is run on nodes reached through such links (a folder outside, a
// file outside, a comment file that is a link to nothing): whatever it does inside, the
// outside folder stays byte for byte what it was, and a refusal names the link. Links
// inside the tree's folder work as their targets; a link node itself is deleted, moved
// and trashed as the link.

#include "base/globals.h"
#include "nodeops/nodedialogmodel.h"
#include "support/disksnapshot.h"
#include "support/nodefiles.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// 0 Out        docs/Out -> ../outside/folder (a.txt, pic.bmp, Sub/b.txt, unknown.txt)
// 1   a.txt
// 2   pic.bmp      (no comment file yet)
// 3   Sub
// 4     b.txt
// 5 In         docs/In -> Real (c.txt)
// 6   c.txt
// 7 secret.txt   docs/secret.txt -> ../outside/secret.txt
// 8 pic.bmp      docs/pic.bmp.TMEM -> ../outside/aliases (nothing there)
// 9 Dest
// 10 Link      docs/Link -> ../outside/folder, without child nodes
// 11 rich.RTF  docs/rich.RTF -> ../outside/rich.RTF
const QString TreeText = QStringLiteral("Out\r\n\ta.txt\r\n\tpic.bmp\r\n\tSub\r\n\t\tb.txt\r\nIn\r\n\tc.txt\r\n"
                                        "secret.txt\r\npic.bmp\r\nDest\r\nLink\r\nrich.RTF\r\n");

void makeLink(const QString &target, const QString &at)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

struct LinkTree : WindowFixture {
    LinkTree()
        : WindowFixture(TreeText, false)
    {
        dir.createFile(QStringLiteral("outside/folder/a.txt"), "outside a\r\n");
        dir.createFile(QStringLiteral("outside/folder/pic.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("outside/folder/Sub/b.txt"), "b\r\n");
        dir.createFile(QStringLiteral("outside/folder/unknown.txt"), "no node names it");
        dir.createFile(QStringLiteral("outside/secret.txt"), "secret\r\n");
        dir.createFile(QStringLiteral("outside/rich.RTF"), "{\\rtf1\\ansi\\ansicpg932 rich\\par\r\n}\r\n");
        dir.createFile(QStringLiteral("docs/Real/c.txt"), "c\r\n");
        dir.createFile(QStringLiteral("docs/pic.bmp"), bmpBytes());
        dir.createDir(QStringLiteral("docs/Dest"));
        dir.createFile(QStringLiteral("dropped/photo.bmp"), bmpBytes());
        makeLink(QStringLiteral("../outside/folder"), d("Out"));
        makeLink(QStringLiteral("Real"), d("In"));
        makeLink(QStringLiteral("../outside/secret.txt"), d("secret.txt"));
        makeLink(QStringLiteral("../outside/aliases"), d("pic.bmp.TMEM"));
        makeLink(QStringLiteral("../outside/folder"), d("Link"));
        makeLink(QStringLiteral("../outside/rich.RTF"), d("rich.RTF"));
        window->FormActivate();
        w().TreeView1->expandAll();
        ui.clear();
    }
    QString d(const QString &relative) const { return dir.file(QStringLiteral("docs/") + relative); }
    std::string outsideNow() const
    {
        return diskSnapshot(dir.file(QStringLiteral("outside"))).join(u'\n').toStdString();
    }
    // Whether a message, error or report named this path.
    bool told(const QString &path) const
    {
        for (const RecordingUi::Event &e : ui.events)
            if ((e.kind == u"message" || e.kind == u"report" || e.kind == u"error") && e.text.contains(path))
                return true;
        return false;
    }
    void type(QPlainTextEdit *view, const QString &text)
    {
        view->moveCursor(QTextCursor::End);
        view->insertPlainText(text);
    }
};

void rename(LinkTree &fx, int index, const QString &to)
{
    fx.click(index);
    fx.w().LabelEditing = true;
    QString s = to;
    fx.w().TreeView1Edited(fx.item(index), s);
    fx.item(index)->setText(0, s);
}

TEST(LinksOutOfTheTree, NoCommandChangesAnythingOutside)
{
    struct Row {
        const char *what;
        std::function<void(LinkTree &)> run;
        const char *namedLink; // below docs: the link the user is told of ("" nothing to tell)
        std::function<void(LinkTree &)> check = {};
        bool treeUnchanged = true;
    };
    const Row rows[] = {
        {"showing a picture whose comment file is a link to nothing", [](LinkTree &fx) { fx.click(8); }, "",
         [](LinkTree &fx) {
             EXPECT_FALSE(QFileInfo::exists(fx.dir.file(QStringLiteral("outside/aliases"))));
             EXPECT_TRUE(fx.w().statusText(2).contains(fx.d("pic.bmp.TMEM")));
         }},
        {"showing a picture in a folder outside", [](LinkTree &fx) { fx.click(2); }, "",
         [](LinkTree &fx) {
             EXPECT_FALSE(QFileInfo::exists(fx.dir.file(QStringLiteral("outside/folder/pic.bmp.TMEM"))));
             EXPECT_TRUE(fx.w().statusText(2).contains(fx.d("Out")));
             EXPECT_FALSE(fx.w().PanelGra->isHidden()); // shown all the same
         }},
        {"leaving a memo outside unchanged",
         [](LinkTree &fx) {
             fx.click(1);
             EXPECT_TRUE(fx.w().statusText(2).contains(fx.d("Out")));
             EXPECT_EQ(fx.w().Memo1->toPlainText(), QStringLiteral("outside a\n"));
             fx.click(9);
         },
         ""},
        {"leaving a memo outside after typing",
         [](LinkTree &fx) {
             fx.click(1);
             fx.type(fx.w().Memo1, QStringLiteral("typed"));
             fx.click(9);
         },
         "Out", [](LinkTree &fx) { EXPECT_TRUE(fx.w().Memo1->toPlainText().endsWith(u"typed")); }},
        {"leaving a memo that is a link outside after typing",
         [](LinkTree &fx) {
             fx.click(7);
             fx.type(fx.w().Memo1, QStringLiteral("typed"));
             fx.click(9);
         },
         "secret.txt"},
        {"leaving a rich text that is a link outside unchanged",
         [](LinkTree &fx) {
             fx.click(11);
             fx.click(9);
         },
         ""},
        {"leaving a rich text that is a link outside after typing",
         [](LinkTree &fx) {
             fx.click(11);
             fx.w().RichEdit1->moveCursor(QTextCursor::End);
             fx.w().RichEdit1->insertPlainText(QStringLiteral("typed"));
             fx.click(9);
         },
         "rich.RTF"},
        {"deleting a memo outside with its file",
         [](LinkTree &fx) {
             fx.click(1);
             fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
             fx.w().ToolButtonDClick();
         },
         "Out"},
        {"deleting the link to a folder outside with its file",
         [](LinkTree &fx) {
             fx.click(10);
             fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
             fx.w().ToolButtonDClick();
         },
         "",
         [](LinkTree &fx) { EXPECT_FALSE(QFileInfo(fx.d("Link")).isSymLink()); }, false},
        {"deleting a memo that is a link outside with its file",
         [](LinkTree &fx) {
             fx.click(7);
             fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
             fx.w().ToolButtonDClick();
         },
         "", [](LinkTree &fx) { EXPECT_FALSE(QFileInfo(fx.d("secret.txt")).isSymLink()); }, false},
        {"dragging a memo outside into a folder", [](LinkTree &fx) { fx.dragOnto(1, 9); }, "Out",
         [](LinkTree &fx) { EXPECT_FALSE(QFileInfo::exists(fx.d("Dest/a.txt"))); }},
        {"dragging a folder below the link into a folder", [](LinkTree &fx) { fx.dragOnto(3, 9); }, "Out",
         [](LinkTree &fx) { EXPECT_FALSE(QFileInfo::exists(fx.d("Dest/Sub"))); }},
        {"dragging a memo into the folder outside", [](LinkTree &fx) { fx.dragOnto(6, 0); }, "Out",
         [](LinkTree &fx) { EXPECT_TRUE(QFileInfo::exists(fx.d("Real/c.txt"))); }},
        {"dragging the link to a folder outside", [](LinkTree &fx) { fx.dragOnto(10, 9); }, "",
         [](LinkTree &fx) {
             EXPECT_TRUE(QFileInfo(fx.d("Dest/Link")).isSymLink());
             EXPECT_FALSE(QFileInfo(fx.d("Link")).isSymLink());
         },
         false},
        {"adding a memo below the folder outside",
         [](LinkTree &fx) {
             fx.click(0);
             fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("new.txt"), KindMemo));
             fx.w().ToolButtonIClick();
         },
         "Out"},
        {"adding a folder below the folder outside",
         [](LinkTree &fx) {
             fx.click(0);
             fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("New"), KindFolder));
             fx.w().ToolButtonIClick();
         },
         "Out"},
        {"adding a memo after a memo outside",
         [](LinkTree &fx) {
             fx.click(1);
             fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("new.txt"), KindMemo));
             fx.w().ToolButtonAClick();
         },
         "Out"},
        {"inserting a folder before a memo outside",
         [](LinkTree &fx) {
             fx.click(1);
             fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("New"), KindFolder));
             fx.w().ToolButtonACClick();
         },
         "Out"},
        {"copying a memo outside", [](LinkTree &fx) {
             fx.click(1);
             fx.w().ToolButtonNCClick();
         },
         "Out"},
        {"renaming a memo outside", [](LinkTree &fx) { rename(fx, 1, QStringLiteral("renamed.txt")); }, "Out",
         [](LinkTree &fx) { EXPECT_EQ(fx.item(1)->text(0), QStringLiteral("a.txt")); }},
        {"repairing the folder outside",
         [](LinkTree &fx) {
             fx.click(0);
             fx.ui.yesNoAnswers.enqueue(true);
             fx.w().MenuTreeMClick();
         },
         "Out"},
        {"importing a dropped file beside a memo outside",
         [](LinkTree &fx) {
             fx.click(1);
             fx.w().FormDropFiles({fx.dir.file(QStringLiteral("dropped/photo.bmp"))});
         },
         "Out", {}, false},
    };
    for (const Row &r : rows) {
        LinkTree fx;
        const std::string outside = fx.outsideNow();
        const QByteArray tree = fx.dir.read(QStringLiteral("docs/T.Orvan"));
        r.run(fx);
        EXPECT_EQ(fx.outsideNow(), outside) << r.what;
        if (r.namedLink[0])
            EXPECT_TRUE(fx.told(fx.d(QString::fromUtf8(r.namedLink)))) << r.what;
        else
            EXPECT_EQ(fx.ui.count(QStringLiteral("report")) + fx.ui.count(QStringLiteral("message")), 0) << r.what;
        if (r.treeUnchanged)
            EXPECT_EQ(fx.dir.read(QStringLiteral("docs/T.Orvan")), tree) << r.what;
        if (r.check)
            r.check(fx);
    }
}

// The tree file itself a link out of the tree's folder: it is read, but a change of the
// tree is not written through the link; the tree on screen stays the tree file.
TEST(LinksOutOfTheTree, TheTreeFileIsNotWrittenThroughALink)
{
    WindowFixture fx(QStringLiteral("a.txt\r\nb.txt\r\n"), false);
    fx.dir.createFile(QStringLiteral("docs/a.txt"), "a");
    fx.dir.createFile(QStringLiteral("docs/b.txt"), "b");
    QDir().mkpath(fx.dir.file(QStringLiteral("outside")));
    ASSERT_TRUE(QFile::rename(fx.treePath, fx.dir.file(QStringLiteral("outside/T.Orvan"))));
    makeLink(QStringLiteral("../outside/T.Orvan"), fx.treePath);
    fx.w().FormActivate();
    ASSERT_EQ(fx.w().nodeCount(), 2);
    fx.click(1);
    fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
    fx.w().ToolButtonNDClick();
    EXPECT_EQ(fx.dir.read(QStringLiteral("outside/T.Orvan")), sjis(QStringLiteral("a.txt\r\nb.txt\r\n")));
    EXPECT_EQ(fx.w().nodeCount(), 2);
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("report")).join(u'|').contains(fx.treePath));
}

// Inside the tree's folder a link works as its target.
TEST(LinksInsideTheTree, WorkAsTheirTargets)
{
    LinkTree fx;
    fx.click(6);
    fx.type(fx.w().Memo1, QStringLiteral("typed"));
    fx.click(9);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Real/c.txt")), QByteArray("c\r\ntyped"));
    EXPECT_TRUE(QFileInfo(fx.d("In")).isSymLink());

    fx.click(5);
    fx.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("new.txt"), KindMemo));
    fx.w().ToolButtonIClick();
    EXPECT_TRUE(QFileInfo(fx.d("Real/new.txt")).isFile());
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("report")).isEmpty());
}

// An empty name below the top names nothing: a deletion with its file does not reach the
// parent's folder through it (nor does a drag, see the drop plans). At the top it names
// the tree's folder, which no node command changes.
TEST(EmptyNodeNames, ReachNoFolderBelowTheTopAndNeverTheTreeFolder)
{
    WindowFixture fx(QStringLiteral("A\r\n\t\r\nB\r\n\r\n"), false);
    fx.dir.createDir(QStringLiteral("docs/A"));
    fx.dir.createDir(QStringLiteral("docs/B"));
    fx.w().FormActivate();
    fx.w().TreeView1->expandAll();
    fx.click(1);
    EXPECT_EQ(NodeKind, KindUnknown);

    fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
    fx.w().ToolButtonDClick();
    EXPECT_TRUE(QFileInfo(fx.dir.file(QStringLiteral("docs/A"))).isDir()) << "an empty folder, but not the node's";
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/T.Orvan")), QByteArray("A\r\nB\r\n\r\n"));

    // The empty root node is the tree's folder itself.
    fx.click(2);
    EXPECT_EQ(NodeKind, KindFolder);
    fx.ui.clear();
    fx.ui.nodeDialogAnswers.enqueue(confirmedDialog());
    fx.w().ToolButtonDClick();
    EXPECT_TRUE(QFileInfo(fx.dir.file(QStringLiteral("docs/T.Orvan"))).isFile());
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("message")).value(0).contains(fx.dir.file(QStringLiteral("docs"))));
}

} // namespace
