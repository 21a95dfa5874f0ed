// The search in the window: the dialog, the result list filled while the window goes
// on, the jump into each kind of view, files that could not be read, and that the walk
// neither shows, saves nor creates anything on the way.

#include "base/appsettings.h"
#include "base/globals.h"
#include "search/textsearch.h"
#include "search/ui/searchdialog.h"
#include "support/nodefiles.h"
#include "support/unprivileged.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Answer = RecordingUi::SearchAnswer;

// 0 a.txt     memo "aaa" / "x aaa"
// 1 pic.bmp   picture with a comment holding "aa"
// 2 r.rtf     rich text, the word on its second paragraph
// 3 F         folder
// 4   b.txt   memo
// 5   bare.doc other file without a side file
// 6 gone.txt  nothing on disk, a comment side file left over
struct SearchTree : WindowFixture {
    SearchTree()
        : WindowFixture(QStringLiteral("a.txt\r\npic.bmp\r\nr.rtf\r\nF\r\n\tb.txt\r\n\tbare.doc\r\ngone.txt\r\n"), false)
    {
        dir.createFile(QStringLiteral("docs/a.txt"), "aaa\r\nx aaa");
        dir.createFile(QStringLiteral("docs/pic.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/pic.bmp.TMEM"), sjis(QStringLiteral("一行目\r\nコメント aa です")));
        dir.createFile(QStringLiteral("docs/r.rtf"),
                       "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 x;}}\\f0 first\\par "
                       "\\b bold\\b0  \\'82\\'a0aa\\line end aa\\par}");
        dir.createFile(QStringLiteral("docs/F/b.txt"), "no hit");
        dir.createFile(QStringLiteral("docs/F/bare.doc"), "aa");
        dir.createFile(QStringLiteral("docs/gone.txt.TMEM"), "aa left");
        window->FormActivate();
    }
    QStringList resultLines() { return w().MemoF->toPlainText().split(u'\n'); }
    // Lets the list take every line of the running search; false when it did not end.
    bool waitForList()
    {
        QElapsedTimer t;
        t.start();
        while (w().searchRunning() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !w().searchRunning();
    }
    bool search(const Answer &answer)
    {
        ui.searchAnswers.enqueue(answer);
        w().ToolButtonSClick();
        return waitForList();
    }
    // Puts the result list's caret on a line and double-clicks there.
    void jump(int line)
    {
        QTextCursor c(w().MemoF->document()->findBlockByNumber(line));
        w().MemoF->setTextCursor(c);
        w().MemoFDblClick();
    }
};

Answer allKinds(const QString &word)
{
    Answer a;
    a.word = word;
    a.memo = a.rich = a.comment = true;
    return a;
}

} // namespace

TEST(SearchWindow, ListsEveryHitSavesTheNodeFirstAndChangesNothingElse)
{
    SearchTree fx;
    fx.click(1); // the picture: its comment is shown and bound
    fx.click(0);
    fx.w().Memo1->moveCursor(QTextCursor::End);
    fx.w().Memo1->insertPlainText(QStringLiteral(" aa"));
    const QStringList before = diskListing(fx.dir);
    const QStringList others = {"docs/pic.bmp.TMEM", "docs/r.rtf", "docs/F/b.txt", "docs/F/bare.doc", "docs/gone.txt.TMEM"};
    QList<QByteArray> othersBytes;
    for (const QString &f : others)
        othersBytes.append(fx.dir.read(f));

    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));

    // The typed text was written before the walk, and is found.
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/a.txt")), QByteArray("aaa\r\nx aaa aa"));
    EXPECT_EQ(fx.resultLines(),
              QStringList({QStringLiteral("検索文字=2,aa"), QString(13, u'-') + QStringLiteral("<全ノード検索>-----"),
                           "0,1,0,1,a.txt:aaa", "0,1,1,1,a.txt:aaa", "0,1,6,2,a.txt:x aaa aa", "0,1,7,2,a.txt:x aaa aa",
                           "0,1,10,2,a.txt:x aaa aa", QStringLiteral("1,3,9,2,pic.bmp:コメント aa です"),
                           QStringLiteral("2,2,12,2,r.rtf:bold あaa"), QStringLiteral("2,2,19,3,r.rtf:end aa"),
                           "6,5,0,1,gone.txt:aa left"}));
    // Same node, same view, nothing created (bare.doc gets no side file) nor rewritten.
    EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(0));
    EXPECT_EQ(NodeName, QStringLiteral("a.txt"));
    EXPECT_FALSE(TreeBusy);
    EXPECT_EQ(fx.w().Memo1->toPlainText(), QStringLiteral("aaa\nx aaa aa"));
    EXPECT_EQ(diskListing(fx.dir), before);
    for (qsizetype i = 0; i < others.size(); ++i)
        EXPECT_EQ(fx.dir.read(others[i]), othersBytes[i]) << others[i].toStdString();
    EXPECT_TRUE(fx.w().PanelB->isVisibleTo(&fx.w()));
    EXPECT_TRUE(BottomPanelOn);
    EXPECT_EQ(fx.w().PageControl1->tabText(0), QStringLiteral("検索"));
    EXPECT_TRUE(fx.w().MemoF->isReadOnly());
    for (int i = 1; i < fx.w().PageControl1->count(); ++i)
        EXPECT_FALSE(fx.w().PageControl1->isTabVisible(i)) << i;
    EXPECT_EQ(fx.ui.texts(QStringLiteral("search")), QStringList({QString()}));
}

TEST(SearchWindow, CancelOrAnEmptyWordKeepsTheOldList)
{
    SearchTree fx;
    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));
    const QString list = fx.w().MemoF->toPlainText();
    // The real dialog: a word typed then cancelled, then an empty word confirmed.
    struct Step { QString typed; bool confirm; };
    QStringList offered;
    for (const Step &step : {Step{QStringLiteral("zz"), false}, Step{QString(), true}}) {
        fx.ui.clear();
        fx.ui.searchDialog = [&](SearchState &state) {
            TFormSWord dialog;
            dialog.FormActivate(state);
            offered.append(dialog.Edit1->text());
            dialog.Edit1->setText(step.typed);
            if (step.confirm)
                dialog.Button1Click();
            else
                dialog.Button2Click();
            return state.confirmed;
        };
        fx.w().ToolButtonSClick();
        EXPECT_EQ(fx.ui.count(QStringLiteral("beep")), 1);
        EXPECT_EQ(fx.w().statusText(2), QStringLiteral("検索文字列を入力して下さい。"));
        EXPECT_FALSE(fx.w().searchRunning());
        EXPECT_EQ(fx.w().MemoF->toPlainText(), list);
    }
    // Both times the dialog offered the last confirmed word: a cancelled one was not kept.
    EXPECT_EQ(offered, QStringList({QStringLiteral("aa"), QStringLiteral("aa")}));
    EXPECT_EQ(fx.w().Search.history, QStringList({QStringLiteral("aa")}));
}

// A search switches word wrap off, setting included, so that each hit line is one line of
// the list and of its view; a search that never ran leaves it as it was.
TEST(SearchWindow, ASearchSwitchesWordWrapOffAndACancelledOneDoesNot)
{
    SearchTree fx;
    fx.w().ToolButtonWClick();
    if (!Cfg.MemoWrap)
        fx.w().ToolButtonWClick();
    ASSERT_TRUE(Cfg.MemoWrap);
    QList<QPlainTextEdit *> memos = {fx.w().Memo1, fx.w().MemoG, fx.w().MemoOLE};
    auto wrapping = [](QPlainTextEdit *memo) {
        return memo->lineWrapMode() != QPlainTextEdit::NoWrap
               || memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    };
    fx.w().ToolButtonSClick(); // no answer queued: the dialog is cancelled
    EXPECT_TRUE(Cfg.MemoWrap);
    for (QPlainTextEdit *memo : memos)
        EXPECT_TRUE(wrapping(memo)) << memo->objectName().toStdString();

    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));
    EXPECT_FALSE(Cfg.MemoWrap);
    memos.append(fx.w().MemoF);
    for (QPlainTextEdit *memo : memos)
        EXPECT_FALSE(wrapping(memo)) << memo->objectName().toStdString();
}

TEST(SearchWindow, ScopeBelowStartsAtTheSelectedNode)
{
    SearchTree fx;
    fx.click(4); // b.txt in F, level 1; bare.doc is its later sibling
    Answer a = allKinds(QStringLiteral("aa"));
    a.allNodes = false;
    ASSERT_TRUE(fx.search(a));
    // b.txt has no hit; bare.doc has no side file; gone.txt lies above the level and ends the walk.
    EXPECT_EQ(fx.resultLines(), QStringList({QStringLiteral("検索文字=2,aa"),
                                             QString(13, u'-') + QStringLiteral("<下層ノード検索>-----"),
                                             QStringLiteral("*** 検索ノード無し ***")}));
    EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(4));
}

TEST(SearchWindow, JumpSelectsTheWordInTheRightView)
{
    SearchTree fx;
    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));
    struct Case { int line; int node; const char *view; int start; };
    const QList<Case> cases = {
        {2, 0, "Memo1", 0},   // 0,1,0,1
        {3, 0, "Memo1", 0},   // 0,1,1,1: overlapping hit, the first on its line is selected
        {4, 0, "Memo1", 6},   // second line: "aaa\n" is 4 characters, then "x "
        {6, 1, "MemoG", 9},
        {7, 2, "RichEdit1", 12},
        {8, 2, "RichEdit1", 19},
    };
    for (const Case &c : cases) {
        fx.click(3); // away to the folder first
        fx.jump(c.line);
        EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(c.node)) << c.line;
        if (QString::fromLatin1(c.view) == u"RichEdit1") {
            const QTextCursor cur = fx.w().RichEdit1->textCursor();
            EXPECT_EQ(cur.selectedText(), QStringLiteral("aa")) << c.line;
            EXPECT_EQ(cur.selectionStart(), c.start) << c.line;
        } else {
            auto *view = fx.w().findChild<QPlainTextEdit *>(QString::fromLatin1(c.view));
            const QTextCursor cur = view->textCursor();
            EXPECT_EQ(cur.selectedText(), QStringLiteral("aa")) << c.line;
            EXPECT_EQ(cur.selectionStart(), c.start) << c.line;
        }
        // The widget that has the focus once the window is active (the jump went through
        // the tree, which had it).
        ASSERT_TRUE(fx.w().focusWidget());
        EXPECT_EQ(fx.w().focusWidget()->objectName(), QString::fromLatin1(c.view)) << c.line;
    }
}

// A memo line far longer than the list is wide is listed as a piece around its hit; the
// jump goes to the hit all the same.
TEST(SearchWindow, ALongLineIsListedAsAPieceAroundItsHitAndTheJumpFindsTheHit)
{
    SearchTree fx;
    fx.dir.createFile(QStringLiteral("docs/a.txt"), QByteArray(4000, 'z') + "needle" + QByteArray(3000, 'y'));
    Answer memoOnly = allKinds(QStringLiteral("needle"));
    memoOnly.rich = memoOnly.comment = false;
    ASSERT_TRUE(fx.search(memoOnly));
    const QStringList lines = fx.resultLines();
    ASSERT_EQ(lines.size(), 3);
    const QString prefix = QStringLiteral("0,1,4000,1,a.txt:");
    ASSERT_TRUE(lines.at(2).startsWith(prefix + QStringLiteral("…z"))) << lines.at(2).left(30).toStdString();
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("y…")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("zneedley")));
    EXPECT_LT(lines.at(2).size(), prefix.size() + 1100);

    fx.click(3);
    fx.jump(2);
    EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(0));
    const QTextCursor cur = fx.w().Memo1->textCursor();
    EXPECT_EQ(cur.selectedText(), QStringLiteral("needle"));
    EXPECT_EQ(cur.selectionStart(), 4000);
}

TEST(SearchWindow, JumpIgnoresLinesThatAreNoHitAndNodesThatAreGone)
{
    SearchTree fx;
    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));
    const QStringList before = diskListing(fx.dir);
    fx.click(3);
    // Header lines, the kind-5 hit (no view to show its comment in) and edited lines.
    for (int line : {0, 1, 9}) {
        fx.jump(line);
        EXPECT_EQ(NodeKind, line == 9 ? int(KindUnknown) : int(KindFolder)) << line;
        fx.click(3);
    }
    fx.w().MemoF->setPlainText(QStringLiteral("h1\nh2\n99,1,0,1,x:aa\nnot,a,hit,line\n1,2,3\n"
                                              "*** 検索ノード無し ***\n\n"));
    for (int line = 2; line < 7; ++line) {
        fx.jump(line);
        EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(3)) << line;
    }
    EXPECT_EQ(diskListing(fx.dir), before);
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("report")).isEmpty());
}

TEST(SearchWindow, DoubleClickOnTheListJumps)
{
    SearchTree fx;
    fx.w().resize(800, 600);
    fx.w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fx.w()));
    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("aa"))));
    fx.click(3);
    QPlainTextEdit *list = fx.w().MemoF;
    QTRY_VERIFY(list->viewport()->height() > 100); // the panel laid out
    const QRect line = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(6)));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center() + QPoint(4, 0));

    EXPECT_EQ(fx.w().TreeView1->currentItem(), fx.item(1));
    EXPECT_EQ(fx.w().MemoG->textCursor().selectedText(), QStringLiteral("aa"));
}

// A search still filling the list gives way: to a new search, whose list alone is shown,
// and to the second pane, which takes the memo over without a search line in it.
TEST(SearchWindow, ANewSearchOrTheSecondPaneStopsARunningSearch)
{
    SearchTree fx;
    fx.click(0);
    fx.ui.searchAnswers.enqueue(allKinds(QStringLiteral("aa")));
    fx.w().ToolButtonSClick();
    EXPECT_TRUE(fx.w().searchRunning());
    ASSERT_TRUE(fx.search(allKinds(QStringLiteral("left"))));
    EXPECT_EQ(fx.resultLines(), QStringList({QStringLiteral("検索文字=4,left"),
                                             QString(15, u'-') + QStringLiteral("<全ノード検索>-----"),
                                             QStringLiteral("6,5,3,1,gone.txt:aa left")}));

    fx.ui.searchAnswers.enqueue(allKinds(QStringLiteral("aa")));
    fx.w().ToolButtonSClick();
    fx.w().ToolButton2Click(); // closes the bottom panel the search opened
    fx.w().ToolButton2Click(); // opens it as the second pane
    ASSERT_TRUE(fx.waitForList());
    EXPECT_EQ(fx.w().PageControl1->tabText(0), QStringLiteral("2画面"));
    EXPECT_EQ(fx.w().MemoF->toPlainText(), QStringLiteral("aaa\nx aaa"));
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("report")).isEmpty());
}

// A file that exists but cannot be read is not taken for one without the word: one
// message names it, and the hits of the others are listed.
TEST(SearchWindow, FilesThatCannotBeReadAreNamed)
{
    SearchTree fx;
    fx.dir.createFile(QStringLiteral("docs/F/b.txt"), "aa in b");
    giveToUnprivileged(fx.dir.path());
    ASSERT_TRUE(QFile::setPermissions(fx.dir.file(QStringLiteral("docs/F/b.txt")), {}));
    const QString locked = fx.dir.file(QStringLiteral("docs/F/b.txt"));
    // Permissions hold for an ordinary user only.
    EXPECT_EQ(runUnprivileged([&]() -> QString {
                  fx.ui.clear();
                  if (!fx.search(allKinds(QStringLiteral("aa"))))
                      return QStringLiteral("the search did not end");
                  const QStringList reports = fx.ui.texts(QStringLiteral("report"));
                  if (reports.size() != 1 || !reports.at(0).contains(locked))
                      return QStringLiteral("reports: ") + reports.join(u'|');
                  const QStringList lines = fx.resultLines();
                  if (lines.size() != 10 || lines.last() != QStringLiteral("6,5,0,1,gone.txt:aa left"))
                      return QStringLiteral("list: ") + lines.join(u'|');
                  return QString();
              }),
              QString());
}

TEST(SearchDialog, ShowsTheStateAndWritesItBack)
{
    SearchState state;
    state.history = {QStringLiteral("新しい"), QStringLiteral("old")};
    TFormSWord dialog;
    dialog.FormActivate(state);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("検索文字 入力"));
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.CheckBox2->isChecked());
    EXPECT_FALSE(dialog.CheckBox3->isChecked());
    EXPECT_EQ(dialog.CheckBox4->text(), QStringLiteral("全ノード検索"));
    ASSERT_EQ(dialog.ComboBox1->count(), 2);
    EXPECT_EQ(dialog.ComboBox1->itemText(0), QStringLiteral("新しい"));

    // Choosing from the history fills the word; the scope box changes its caption and
    // the state at once.
    dialog.ComboBox1Change(1);
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("old"));
    dialog.CheckBox4->click();
    EXPECT_EQ(dialog.CheckBox4->text(), QStringLiteral("下層ノード検索"));
    EXPECT_FALSE(state.allNodes);
    dialog.CheckBox2->setChecked(true);
    dialog.Edit1->setText(QStringLiteral("新語"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_TRUE(state.confirmed);
    EXPECT_EQ(state.word, QStringLiteral("新語"));
    EXPECT_EQ(state.wordBytes, 4);
    EXPECT_TRUE(state.inRich);
    EXPECT_EQ(state.history, QStringList({QStringLiteral("新語"), QStringLiteral("新しい"), QStringLiteral("old")}));

    // Shown again: the last word, selected; the scope as left.
    TFormSWord again;
    again.FormActivate(state);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("検索文字 前回情報"));
    EXPECT_EQ(again.Edit1->selectedText(), QStringLiteral("新語"));
    EXPECT_FALSE(again.CheckBox4->isChecked());
    EXPECT_EQ(again.CheckBox4->text(), QStringLiteral("下層ノード検索"));
    again.Edit1->setText(QStringLiteral("捨てる"));
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(state.confirmed);
    EXPECT_EQ(state.word, QStringLiteral("新語"));
    EXPECT_EQ(state.history.size(), 3);
    EXPECT_FALSE(again.ComboBox1->focusPolicy() & Qt::TabFocus);
}
