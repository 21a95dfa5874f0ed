// Looking is not writing. A tree the user cannot write (a read-only share, an archived
// copy, a colleague's folder) can be looked through, node by node, without a message and
// without a byte, an inode or a modification time changing; its views do not take typing
// and say they are read-only; commands that would change the tree are refused before
// they start, with one message. A memo that was edited and then cannot be written still
// gives the write's own message and keeps the text.
//
// Root writes anything, so each window here runs in a child process as an unprivileged
// user, over files prepared by the test.

#include "base/globals.h"
#include "nodeops/nodedialogmodel.h"
#include "support/disksnapshot.h"
#include "support/nodefiles.h"
#include "support/recordingui.h"
#include "support/testdir.h"
#include "support/unprivileged.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include "app/ui/mainwindow.h"

#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

const QByteArray Rich = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS;}}\\pard\\f0 rich\\par\r\n}\r\n";

// 0 Box (1 in.txt), 2 a.txt, 3 u8.txt, 4 r.rtf, 5 p.bmp (with a comment), 6 q.bmp (none),
// 7 o.bin (with a comment), 8 gone.txt (no file)
const QString TreeText = QStringLiteral("Box\r\n\tin.txt\r\na.txt\r\nu8.txt\r\nr.rtf\r\np.bmp\r\nq.bmp\r\no.bin\r\ngone.txt\r\n");

// Every entry below a folder with what a write would change: the bytes, the inode and
// the modification time to the nanosecond, and the mode.
QStringList entryStates(const QString &folder)
{
    QStringList out = diskSnapshot(folder); // the bytes
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        out.append(QStringLiteral("%1 inode=%2 mtime=%3.%4 mode=%5")
                       .arg(path.mid(folder.size()))
                       .arg(qulonglong(st.st_ino))
                       .arg(qlonglong(st.st_mtim.tv_sec))
                       .arg(qlonglong(st.st_mtim.tv_nsec))
                       .arg(st.st_mode, 0, 8));
    }
    out.sort();
    return out;
}

void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The tree's files, handed to the unprivileged user; `readOnly` takes the write bits
// away from every file and folder of the tree (the executable's folder stays writable,
// as a user's own settings are).
struct SharedTree {
    TestDir dir;
    QString exePath = dir.makeExeDir();
    QString treePath = dir.file(QStringLiteral("docs/T.Orvan"));
    QString docs = dir.file(QStringLiteral("docs"));

    explicit SharedTree(bool readOnly)
    {
        dir.createSjisFile(QStringLiteral("docs/T.Orvan"), TreeText);
        dir.createFile(QStringLiteral("docs/Box/in.txt"), "inside\r\n");
        dir.createSjisFile(QStringLiteral("docs/a.txt"), QStringLiteral("はじめに\r\n読むだけのメモ"));
        dir.createFile(QStringLiteral("docs/b.txt"), "b");
        dir.createFile(QStringLiteral("docs/u8.txt"), QStringLiteral("日本語のメモ\r\n").toUtf8());
        dir.createFile(QStringLiteral("docs/r.rtf"), Rich);
        dir.createFile(QStringLiteral("docs/p.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/p.bmp.TMEM"), "comment\r\n");
        dir.createFile(QStringLiteral("docs/q.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/o.bin"), "other program's file");
        dir.createFile(QStringLiteral("docs/o.bin.TMEM"), "other comment\r\n");
        dir.createFile(QStringLiteral("dropped.txt"), "from the file manager");
        giveToUnprivileged(dir.path());
        if (!readOnly)
            return;
        QDirIterator it(docs, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            setMode(path, it.fileInfo().isDir() ? 0555 : 0444);
        }
        setMode(docs, 0555);
    }
    ~SharedTree()
    {
        // Back to writable, so that the folder can be removed.
        setMode(docs, 0755);
        QDirIterator it(docs, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            setMode(it.next(), 0755);
    }
};

// In the child: the window over the tree, opened as the first activation does.
struct ChildWindow {
    RecordingUi ui;
    TOrvaneF w;
    explicit ChildWindow(const SharedTree &t)
        : w(t.exePath, QStringList{t.treePath})
    {
        w.FormActivate();
    }
    void click(int index)
    {
        w.TreeView1->setCurrentItem(w.nodeAt(index));
        w.TreeView1MouseUp();
    }
    QString events() const
    {
        QStringList out;
        for (const RecordingUi::Event &e : ui.events)
            out.append(e.kind + u':' + e.text);
        return out.join(u'\n');
    }
};

TEST(ReadOnlyTree, LookingThroughEveryKindShowsNoMessageAndChangesNothing)
{
    SharedTree tree(true);
    const QStringList before = entryStates(tree.docs);
    EXPECT_EQ(runUnprivileged([&] {
                  ChildWindow c(tree);
                  QStringList wrong;
                  // Which view shows each node, and whether it must say it is read-only.
                  struct Shown {
                      int node;
                      QWidget *view;
                  };
                  const QList<Shown> shown = {
                      {1, c.w.Memo1}, {2, c.w.Memo1}, {3, c.w.Memo1}, {4, c.w.RichEdit1},
                      {5, c.w.MemoG}, {6, c.w.MemoG}, {7, c.w.MemoOLE},
                  };
                  c.w.TreeView1->expandAll();
                  for (int round = 0; round < 2; ++round) {
                      for (int i = 0; i < c.w.nodeCount(); ++i) {
                          c.click(i);
                          c.click(i); // the node that is current, again
                          for (const Shown &s : shown) {
                              if (s.node != i)
                                  continue;
                              const bool readOnly = qobject_cast<QPlainTextEdit *>(s.view)
                                                        ? qobject_cast<QPlainTextEdit *>(s.view)->isReadOnly()
                                                        : qobject_cast<QTextEdit *>(s.view)->isReadOnly();
                              if (!readOnly)
                                  wrong.append(QStringLiteral("node %1 takes typing").arg(i));
                              if (!c.w.statusText(2).contains(QStringLiteral("読み取り専用")))
                                  wrong.append(QStringLiteral("node %1 says \"%2\"").arg(i).arg(c.w.statusText(2)));
                          }
                      }
                      c.click(2);
                      c.w.ToolButton2Click(); // the second pane reads, and closes
                      c.w.ToolButton2Click();
                  }
                  c.w.close();
                  if (!c.ui.events.isEmpty())
                      wrong.append(QStringLiteral("shown: ") + c.events());
                  return wrong.join(u'\n');
              }),
              QString());
    EXPECT_EQ(entryStates(tree.docs), before);
    EXPECT_FALSE(tree.dir.exists(QStringLiteral("docs/q.bmp.TMEM")));
}

TEST(ReadOnlyTree, CommandsThatWouldChangeTheTreeAreRefusedBeforeTheyStart)
{
    SharedTree tree(true);
    const QStringList before = entryStates(tree.docs);
    EXPECT_EQ(runUnprivileged([&] {
                  ChildWindow c(tree);
                  c.w.resize(800, 600);
                  c.w.show();
                  c.w.TreeView1->expandAll();
                  NodeDialogResult memo;
                  memo.ok = true;
                  memo.name = QStringLiteral("new.txt");
                  memo.kind = KindMemo;
                  struct Command {
                      const char *what;
                      int node; // made current first
                      std::function<void(ChildWindow &)> run;
                  };
                  const QList<Command> commands = {
                      {"add", 2, [](ChildWindow &c) { c.w.ToolButtonAClick(); }},
                      {"insert", 2, [](ChildWindow &c) { c.w.ToolButtonACClick(); }},
                      {"add child", 0, [](ChildWindow &c) { c.w.ToolButtonIClick(); }},
                      {"delete the node", 2, [](ChildWindow &c) { c.w.ToolButtonNDClick(); }},
                      {"delete with its file", 2, [](ChildWindow &c) { c.w.ToolButtonDClick(); }},
                      {"copy", 2, [](ChildWindow &c) { c.w.ToolButtonNCClick(); }},
                      {"rename (F2)", 2,
                       [](ChildWindow &c) {
                           int key = Qt::Key_F2;
                           c.w.TreeView1KeyDown(key);
                       }},
                      {"folder repair", 0, [](ChildWindow &c) { c.w.MenuTreeMClick(); }},
                      {"files dropped from the file manager", 2,
                       [&tree](ChildWindow &c) { c.w.FormDropFiles({tree.dir.file(QStringLiteral("dropped.txt"))}); }},
                      {"drag into a folder", 2,
                       [](ChildWindow &c) {
                           const QRect r = c.w.TreeView1->visualItemRect(c.w.nodeAt(0));
                           c.w.TreeView1DragDrop(QPoint(r.left() + 4, r.center().y()));
                       }},
                  };
                  QStringList wrong;
                  for (const Command &command : commands) {
                      c.click(command.node);
                      c.ui.clear();
                      c.ui.nodeDialogAnswers.enqueue(memo);
                      c.ui.yesNoAnswers.enqueue(true);
                      c.ui.keepEditsAnswers.enqueue(true);
                      command.run(c);
                      const QStringList reports = c.ui.texts(QStringLiteral("report"));
                      if (c.ui.events.size() != 1 || reports.size() != 1
                          || !reports.first().contains(QStringLiteral("読み取り専用")))
                          wrong.append(QStringLiteral("%1: %2").arg(QString::fromLatin1(command.what), c.events()));
                      if (c.w.nodeCount() != 9)
                          wrong.append(QStringLiteral("%1: the tree changed").arg(QString::fromLatin1(command.what)));
                  }
                  c.ui.clear();
                  c.w.close();
                  return wrong.join(u'\n');
              }),
              QString());
    EXPECT_EQ(entryStates(tree.docs), before);
}

// The file becomes read-only while the user types (another program, or its folder):
// leaving gives the write's message naming the file, and the text stays on screen.
TEST(ReadOnlyTree, AnEditedMemoThatCannotBeWrittenKeepsItsTextAndSaysWhy)
{
    struct Case {
        const char *what;
        const char *madeReadOnly; // below the test folder
        mode_t mode;
    };
    const Case cases[] = {
        {"the memo", "docs/a.txt", 0444},
        {"its folder", "docs", 0555},
    };
    for (const Case &k : cases) {
        SharedTree tree(false);
        const QByteArray bytes = tree.dir.read(QStringLiteral("docs/a.txt"));
        const QString readOnly = tree.dir.file(QString::fromLatin1(k.madeReadOnly));
        EXPECT_EQ(runUnprivileged([&] {
                      ChildWindow c(tree);
                      c.click(2);
                      if (c.w.Memo1->isReadOnly())
                          return QStringLiteral("a writable memo is shown read-only");
                      c.w.Memo1->moveCursor(QTextCursor::End);
                      c.w.Memo1->insertPlainText(QStringLiteral("+typed"));
                      ::chmod(QFile::encodeName(readOnly).constData(), k.mode);
                      c.click(3);
                      const QStringList reports = c.ui.texts(QStringLiteral("report"));
                      QStringList wrong;
                      if (reports.size() != 1 || !reports.first().contains(tree.dir.file(QStringLiteral("docs/a.txt")))
                          || !reports.first().contains(QStringLiteral("書き込めません")))
                          wrong.append(QStringLiteral("reported: ") + c.events());
                      if (!c.w.Memo1->toPlainText().endsWith(QStringLiteral("+typed")))
                          wrong.append(QStringLiteral("the typed text is gone"));
                      if (NodeName != QStringLiteral("a.txt"))
                          wrong.append(QStringLiteral("left the memo for ") + NodeName);
                      if (tree.dir.read(QStringLiteral("docs/a.txt")) != bytes)
                          wrong.append(QStringLiteral("the file changed"));
                      // Writable again: the text reaches the file when the window closes.
                      ::chmod(QFile::encodeName(readOnly).constData(), k.mode | 0200);
                      return wrong.join(u'\n');
                  }),
                  QString())
            << k.what;
        EXPECT_EQ(tree.dir.read(QStringLiteral("docs/a.txt")), bytes + "+typed") << k.what;
    }
}

} // namespace
