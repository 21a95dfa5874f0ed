// Starting the program: which tree opens (argument, remembered file, read-me tree,
// default tree), what the settings file holds afterwards, the window geometry and the
// view settings applied at the first activation, and a settings file that cannot be
// written.

#include "base/appsettings.h"
#include "base/fontchoice.h"
#include "base/globals.h"
#include "nodeops/leftovers.h"
#include "base/inifile.h"
#include "base/sjiscodec.h"
#include "app/ui/mainwindow.h"
#include "app/ui/treebranchstyle.h"
#include "support/recordingui.h"
#include "support/testdir.h"
#include "tree/ui/nodetreewidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>

#include <memory>

namespace {

// Text that status field 2 shows whenever the tree asked for (remembered or given as argument)
// could not be opened, even when a fallback tree was then opened.
const QString kMissing = QStringLiteral("前回編集Treeﾌｧｲﾙ無し");

// An executable folder with its Res folder and no settings yet; the program is started
// over it as from the desktop.
struct Start {
    // Declared before exePath and exeDir so the folder exists when their initialisers call into
    // it, since members are initialised in declaration order.
    TestDir dir;
    RecordingUi ui;
    QString exePath = dir.makeExeDir();
    QString exeDir = dir.file(QStringLiteral("exe"));
    // Null until start() runs; each start() replaces the previous window, destroying it first.
    std::unique_ptr<TOrvaneF> w;

    // The window is destroyed while the folder and the recording ui still exist, so anything it
    // writes or reports on teardown still has somewhere to go.
    ~Start() { w.reset(); }

    // The settings file is written in Shift-JIS with CRLF line ends, the form in which the program
    // reads it.
    void settings(const QString &text) { dir.createSjisFile(QStringLiteral("exe/ORVANE.Ini"), text); }
    void readMe()
    {
        // The read-me tree lists a single node whose text file sits beside it, so opening it fills
        // Memo1 with that file's text.
        dir.createSjisFile(QStringLiteral("exe/ReadMe.Orvan"), QStringLiteral("はじめに.TXT\r\n"));
        dir.createSjisFile(QStringLiteral("exe/はじめに.TXT"), QStringLiteral("ようこそ\r\n"));
    }
    // An empty argument list starts as from the desktop; FormActivate is called directly to run
    // the first-activation work without showing the window.
    TOrvaneF &start(const QStringList &args = {})
    {
        w = std::make_unique<TOrvaneF>(exePath, args);
        w->FormActivate();
        return *w;
    }
    QString key(const QString &section, const QString &key) const
    {
        return IniFile(exeDir + QStringLiteral("/ORVANE.Ini")).readString(section, key, QStringLiteral("<none>"));
    }
    QString readMePath() const { return exeDir + QStringLiteral("/ReadMe.Orvan"); }
    QString defaultTree() const { return exeDir + QStringLiteral("/ORVANE.Orvan"); }
};

} // namespace

TEST(Startup, FirstStartOpensTheReadMeTreeAndRecordsIt)
{
    Start s;
    s.readMe();
    TOrvaneF &w = s.start();

    // With no argument and no settings, the read-me tree beside the executable is opened as the
    // first-start choice.
    EXPECT_EQ(TreeFileName, s.readMePath());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ORVANE：") + s.readMePath());
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("ようこそ")));
    EXPECT_EQ(s.ui.count(QStringLiteral("beep")), 0);
    EXPECT_EQ(s.ui.count(QStringLiteral("report")), 0);
    EXPECT_NE(w.statusText(2), kMissing);

    // After a first start, 1PSW is 1 and the opened tree is remembered, so the read-me rule is not
    // applied again.
    EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("1PSW")), QStringLiteral("1"));
    EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("TreeFileName")), s.readMePath());
    // The history file gets the tree path as one Shift-JIS line ending in CRLF.
    EXPECT_EQ(s.dir.read(QStringLiteral("exe/Orvan履歴.Ini")), sjis(s.readMePath() + QStringLiteral("\r\n")));
    EXPECT_EQ(w.MenuFTRNew->text(), s.readMePath());
    // The recent-trees menu holds just the one tree opened.
    EXPECT_EQ(w.MenuFTR->actions().size(), 1);

    // The second start opens the remembered tree, now without the first-start rule.
    s.w.reset();
    // Recorded events are cleared so the second start's beeps are counted alone.
    s.ui.clear();
    s.start();
    EXPECT_EQ(TreeFileName, s.readMePath());
    EXPECT_EQ(s.ui.count(QStringLiteral("beep")), 0);
}

TEST(Startup, MissingTreesFallBackToTheDefaultTreeCreatedEmpty)
{
    struct Case {
        const char *what;
        bool readMe;
        // The folder path is only known once Start has made its folder, so case rows carry this
        // placeholder.
        QString settings;  // "%1" stands for the test folder
        bool argument;     // start with a missing file as argument
        const char *firstStart;
    };
    // Each case ends on the default tree; 1PSW stays "0" only when an argument was given, even
    // though that argument's file is missing.
    const Case cases[] = {
        {"first start without the read-me tree", false, {}, false, "1"},
        {"first start done, no remembered tree", true, QStringLiteral("[Tree]\r\n1PSW=1\r\n"), false, "1"},
        {"remembered tree gone", true, QStringLiteral("[Tree]\r\n1PSW=1\r\nTreeFileName=%1/gone.Orvan\r\n"), false, "1"},
        {"argument names a missing file", true, {}, true, "0"},
    };
    for (const Case &c : cases) {
        Start s;
        if (c.readMe)
            s.readMe();
        if (!c.settings.isEmpty())
            s.settings(QString(c.settings).replace(QStringLiteral("%1"), s.dir.path()));
        TOrvaneF &w = s.start(c.argument ? QStringList{s.dir.file(QStringLiteral("gone.Orvan"))} : QStringList{});

        EXPECT_EQ(TreeFileName, s.defaultTree()) << c.what;
        EXPECT_TRUE(QFileInfo(s.defaultTree()).isFile()) << c.what;
        EXPECT_EQ(QFileInfo(s.defaultTree()).size(), 0) << c.what;
        // Exactly one beep marks the fallback, and no message box is raised, because the default
        // tree did not exist and is simply created empty.
        EXPECT_EQ(s.ui.count(QStringLiteral("beep")), 1) << c.what;
        EXPECT_EQ(s.ui.count(QStringLiteral("message")), 0) << c.what;
        EXPECT_EQ(w.statusText(2), kMissing) << c.what;
        EXPECT_TRUE(TreeReady) << c.what;
        EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("TreeFileName")), s.defaultTree()) << c.what;
        EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("1PSW")), QString::fromLatin1(c.firstStart)) << c.what;
    }
}

TEST(Startup, AnExistingDefaultTreeIsOpenedAsItIsWithItsNotice)
{
    Start s;
    // The remembered tree does not exist, so the program falls back to ORVANE.Orvan, which this
    // test creates beforehand.
    s.settings(QStringLiteral("[Tree]\r\n1PSW=1\r\nTreeFileName=/nowhere/T.Orvan\r\n"));
    s.dir.createSjisFile(QStringLiteral("exe/ORVANE.Orvan"), QStringLiteral("メモ.TXT\r\n"));
    s.dir.createSjisFile(QStringLiteral("exe/メモ.TXT"), QStringLiteral("中身\r\n"));
    TOrvaneF &w = s.start();
    EXPECT_EQ(TreeFileName, s.defaultTree());
    // An existing default tree is announced once by a message and opened unchanged, not
    // overwritten by an empty one.
    EXPECT_EQ(s.ui.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("新規作成ファイル=") + s.defaultTree() + QStringLiteral("既にあります。")});
    EXPECT_EQ(s.dir.read(QStringLiteral("exe/ORVANE.Orvan")), sjis(QStringLiteral("メモ.TXT\r\n")));
    EXPECT_EQ(NodeName, QStringLiteral("メモ.TXT"));
    EXPECT_EQ(w.statusText(2), kMissing);
}

TEST(Startup, TheArgumentWinsAndARelativeOneIsMadeAbsolute)
{
    Start s;
    s.readMe();
    s.dir.createSjisFile(QStringLiteral("docs/T.Orvan"), QStringLiteral("a.TXT\r\n"));
    s.dir.createSjisFile(QStringLiteral("docs/a.TXT"), QStringLiteral("x\r\n"));
    // The relative argument is resolved against the current folder at start, so the folder is
    // switched for the start only and restored at once so later tests are unaffected.
    const QString before = QDir::currentPath();
    QDir::setCurrent(s.dir.path());
    s.start({QStringLiteral("docs/T.Orvan")});
    QDir::setCurrent(before);
    EXPECT_EQ(TreeFileName, s.dir.file(QStringLiteral("docs/T.Orvan")));
    // BaseDir becomes the folder holding the tree file, where node files such as a.TXT are looked
    // up.
    EXPECT_EQ(BaseDir, s.dir.file(QStringLiteral("docs")));
    EXPECT_EQ(NodeName, QStringLiteral("a.TXT"));
    // Starting with an argument records 1PSW as 0 even though no first start had been recorded.
    EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("1PSW")), QStringLiteral("0"));
    EXPECT_EQ(s.ui.count(QStringLiteral("beep")), 0);
}

TEST(Startup, TheLastEditedNodeIsReselectedOnlyWhenAsked)
{
    for (const bool restore : {true, false}) {
        Start s;
        s.dir.createSjisFile(QStringLiteral("docs/T.Orvan"), QStringLiteral("F\r\n\tb.TXT\r\na.TXT\r\n"));
        s.dir.createSjisFile(QStringLiteral("docs/F/b.TXT"), QStringLiteral("b\r\n"));
        s.dir.createSjisFile(QStringLiteral("docs/a.TXT"), QStringLiteral("a\r\n"));
        s.settings(QStringLiteral("[Tree]\r\n1PSW=1\r\n編集ﾉｰﾄﾞ復帰SW=%1\r\n最終編集ﾊﾟｽ=\\F\\\r\n最終編集ﾉｰﾄﾞ=b.TXT\r\n"
                                  "TreeFileName=%2\r\n")
                       .arg(restore ? 1 : 0)
                       .arg(s.dir.file(QStringLiteral("docs/T.Orvan"))));
        s.start();
        EXPECT_EQ(TreeFileName, s.dir.file(QStringLiteral("docs/T.Orvan")));
        EXPECT_EQ(NodeName, restore ? QStringLiteral("b.TXT") : QStringLiteral("F")) << restore;
        EXPECT_EQ(NodePath, restore ? QStringLiteral("\\F\\") : QStringLiteral("\\")) << restore;
    }
}

TEST(Startup, WindowGeometryAndTheTreePanelFloor)
{
    Start s;
    s.readMe();
    // Width is written in hex: 0x2BC = 2*256 + 11*16 + 12 = 700, as the size check below expects.
    s.settings(QStringLiteral("[Form]\r\nTop=50\r\nLeft=60\r\nWidth=0x2BC\r\nHeight=500\r\n[TreePanel]\r\nWidth=40\r\n"));
    TOrvaneF &w = s.start();
    w.show();
    EXPECT_EQ(w.pos(), QPoint(60, 50));
    EXPECT_EQ(w.size(), QSize(700, 500));
    // The stored tree-panel width of 40 is raised to a floor of 100.
    EXPECT_EQ(w.PanelTree->width(), 100);

    w.Splitter1->setSizes({180, 520});
    w.close();
    // Close writes the splitter's current 180, and the form width back in decimal even though it
    // was read in hex.
    EXPECT_EQ(s.key(QStringLiteral("TreePanel"), QStringLiteral("Width")), QStringLiteral("180"));
    EXPECT_EQ(s.key(QStringLiteral("Form"), QStringLiteral("Width")), QStringLiteral("700"));
    EXPECT_EQ(s.key(QStringLiteral("Form"), QStringLiteral("Left")), QStringLiteral("60"));
}

// A place kept from other screens (a monitor taken away, another scale factor) opens on
// today's screen, whole.
TEST(Startup, AWindowPlaceOffTheScreenIsBroughtBackOntoIt)
{
    // Available geometry excludes areas such as task bars, so this is the rectangle the window
    // must fit in whole.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char *what;
        QRect saved;
    };
    // The rows cover a place wholly to the right, one overlapping the bottom right corner by 300
    // by 200 pixels, and one wholly to the left.
    const Row rows[] = {
        {"on a monitor taken away", {screen.right() + 500, screen.top() + 20, 400, 300}},
        {"partly off the bottom right", {screen.right() - 100, screen.bottom() - 100, 400, 300}},
        {"left of the screen", {screen.left() - 1000, screen.top() + 10, 400, 300}},
    };
    for (const Row &r : rows) {
        Start s;
        s.readMe();
        s.settings(QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                       .arg(r.saved.top())
                       .arg(r.saved.left())
                       .arg(r.saved.width())
                       .arg(r.saved.height()));
        TOrvaneF &w = s.start();
        w.show();
        EXPECT_TRUE(screen.contains(QRect(w.pos(), w.size()))) << r.what << " " << w.x() << "," << w.y();
        // Only the position is moved; the saved size is kept.
        EXPECT_EQ(w.size(), r.saved.size()) << r.what;
    }
}

// Temporary files that saves killed half way left: the program's own folders lose theirs
// at start, the tree's folder when the tree is opened. Nothing else goes, and the folders
// below the tree's wait until they are listed (their repair).
TEST(Startup, LeftoversOfKilledSavesGoFromTheProgramsFoldersAndTheTreesFolder)
{
    Start s;
    s.settings(QStringLiteral("[Tree]\r\n"));
    s.dir.createSjisFile(QStringLiteral("docs/T.Orvan"), QStringLiteral("a.TXT\r\nF\r\n"));
    s.dir.createFile(QStringLiteral("docs/a.TXT"), "a");
    s.dir.createFile(QStringLiteral("docs/F/b.TXT"), "b");
    // Each gone name is a dot, a file name, a dot and a six-character suffix, or the .orvane-copy-
    // kind, in the program's folder, its Res folder or the tree's folder.
    const QStringList gone = {QStringLiteral("exe/.ORVANE.Ini.k3x9qa"), QStringLiteral("exe/Res/.MemoFEX.ini.00a1zz"),
                              QStringLiteral("docs/.T.Orvan.q0q0q0"), QStringLiteral("docs/.orvane-copy-Ab3XyZ")};
    // Kept: a name without that suffix form, one in a subfolder of the tree's folder, and one
    // whose suffix is in upper case.
    const QStringList kept = {QStringLiteral("docs/.notes.backup"), QStringLiteral("docs/F/.b.TXT.k3x9qa"),
                              QStringLiteral("docs/.a.TXT.K3X9QA")};
    for (const QString &f : gone + kept)
        s.dir.createFile(f, "left");
    // The clock is moved two hours ahead so the files just made count as two hours old; it is
    // reset right after start so later tests see the real time.
    Leftovers::setNowForTests(QDateTime::currentDateTime().addSecs(2 * 3600));
    s.start({s.dir.file(QStringLiteral("docs/T.Orvan"))});
    Leftovers::setNowForTests({});
    for (const QString &f : gone)
        EXPECT_FALSE(s.dir.exists(f)) << f.toStdString();
    for (const QString &f : kept)
        EXPECT_TRUE(s.dir.exists(f)) << f.toStdString();
}

TEST(Startup, ViewSettingsAreAppliedAtTheFirstActivation)
{
    Start s;
    s.readMe();
    // Values are deliberately mixed: $0B is 11 and 0x10 is 16, $000000FF sets the low byte, which
    // reads as red, colour names such as clNavy are used, and 何色 is not a colour at all.
    s.settings(QStringLiteral("[Tree環境SET]\r\nRoot=0\r\nLine=0\r\nButton=1\r\nFonrSize=$0B\r\nFontColor=clNavy\r\n"
                              "FontBColor=何色\r\n"
                              "[Memo環境SET]\r\nFonrSize=0x10\r\nFontColor=$000000FF\r\nFontBColor=clYellow\r\n"
                              "Warp=1\r\nTAB=3\r\n"
                              "[画像Memo環境SET]\r\nFontName=ＭＳ ゴシック\r\nFonrSize=12\r\n"
                              "[OLEMemo環境SET]\r\nFontBColor=clAqua\r\n"));
    TOrvaneF &w = s.start();

    EXPECT_EQ(w.Memo1->font().pointSize(), 16);
    // No font name is given for the memo, so ＭＳ 明朝 is used and mapped to an installed family.
    EXPECT_EQ(w.Memo1->font().family(), FontChoice::installedFamily(QStringLiteral("ＭＳ 明朝")));
    if (QFontDatabase::families().contains(QStringLiteral("Noto Serif CJK JP")))
        EXPECT_EQ(w.Memo1->font().family(), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.Memo1->palette().color(QPalette::Base), QColor(255, 255, 0));
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const qreal average = QFontMetricsF(w.Memo1->font()).horizontalAdvance(letters) / letters.size();
    // The tab stop is TAB characters times the average advance of the 52 ASCII letters in the memo
    // font: 3 times that average here.
    EXPECT_NEAR(w.Memo1->tabStopDistance(), 3 * average, 0.01);
    // Warp=1 from the memo section switches wrapping on for all four memos, not only Memo1.
    for (QPlainTextEdit *memo : {w.Memo1, w.MemoF, w.MemoG, w.MemoOLE}) {
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth) << memo->objectName().toStdString();
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    EXPECT_FALSE(w.TreeView1->rootIsDecorated());
    EXPECT_FALSE(TreeBranchStyle::linesOn(w.TreeView1));
    EXPECT_TRUE(TreeBranchStyle::buttonsOn(w.TreeView1));
    EXPECT_EQ(w.TreeView1->font().pointSize(), 11);
    EXPECT_EQ(w.TreeView1->palette().color(QPalette::Text), QColor(0, 0, 128));
    // An unreadable colour leaves the default white background.
    EXPECT_EQ(w.TreeView1->palette().color(QPalette::Base), QColor(255, 255, 255)); // unknown colour: default

    EXPECT_EQ(w.MemoG->font().pointSize(), 12);
    EXPECT_EQ(w.MemoG->font().family(), FontChoice::installedFamily(QStringLiteral("ＭＳ ゴシック")));
    EXPECT_EQ(w.MemoOLE->palette().color(QPalette::Base), QColor(0, 255, 255));

    // What the file said stays as it said it.
    w.SaveSettings();
    EXPECT_EQ(s.key(QStringLiteral("Memo環境SET"), QStringLiteral("FontName")), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s.key(QStringLiteral("Memo環境SET"), QStringLiteral("FontColor")), QStringLiteral("$000000FF"));
    EXPECT_EQ(s.key(QStringLiteral("Memo環境SET"), QStringLiteral("FonrSize")), QStringLiteral("16"));
    EXPECT_EQ(s.key(QStringLiteral("Tree環境SET"), QStringLiteral("FontBColor")), QStringLiteral("何色"));
}

// Without settings, TAB 0 gives a tab stop of eight average characters, no wrapping, and root
// decoration and lines on.
TEST(Startup, TabWidthZeroKeepsEightCharacters)
{
    Start s;
    s.readMe();
    TOrvaneF &w = s.start();
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const qreal average = QFontMetricsF(w.Memo1->font()).horizontalAdvance(letters) / letters.size();
    EXPECT_NEAR(w.Memo1->tabStopDistance(), 8 * average, 0.01);
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(w.TreeView1->rootIsDecorated());
    EXPECT_TRUE(TreeBranchStyle::linesOn(w.TreeView1));
}

TEST(Startup, ClosingRemembersTheNodeLastEdited)
{
    Start s;
    s.dir.createSjisFile(QStringLiteral("docs/T.Orvan"), QStringLiteral("F\r\n\tb.TXT\r\na.TXT\r\n"));
    s.dir.createSjisFile(QStringLiteral("docs/F/b.TXT"), QStringLiteral("b\r\n"));
    s.dir.createSjisFile(QStringLiteral("docs/a.TXT"), QStringLiteral("a\r\n"));
    TOrvaneF &w = s.start({s.dir.file(QStringLiteral("docs/T.Orvan"))});
    w.TreeView1->expandAll();
    // After expandAll, node order is F, b.TXT, a.TXT, so index 1 is b.TXT; the mouse-up handler
    // loads it into Memo1.
    w.TreeView1->setCurrentItem(w.nodeAt(1));
    w.TreeView1MouseUp();
    w.Memo1->setPlainText(QStringLiteral("書き直し"));
    // Closing saves the memo's new text to b.TXT and records its path and name as the last edited
    // node.
    w.close();
    EXPECT_EQ(s.dir.read(QStringLiteral("docs/F/b.TXT")), sjis(QStringLiteral("書き直し")));
    EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("最終編集ﾊﾟｽ")), QStringLiteral("\\F\\"));
    EXPECT_EQ(s.key(QStringLiteral("Tree"), QStringLiteral("最終編集ﾉｰﾄﾞ")), QStringLiteral("b.TXT"));
}

TEST(Startup, SettingsThatCannotBeWrittenAreReportedOnceAndTheProgramGoesOn)
{
    // The settings file is written beside the old one first; an executable name that
    // leaves no room for the temporary name makes that fail as a full disk or a
    // read-only folder does, for any user.
    Start s;
    s.readMe();
    // 246 characters plus ".Ini" make a 250-character settings name; the temporary name written
    // beside it adds a leading dot and a dot plus suffix, past the usual 255-byte file name limit.
    const QString prog = QString(246, u'P');
    s.exePath = s.exeDir + u'/' + prog.toLower();
    const QString iniName = prog + QStringLiteral(".Ini");
    const QByteArray before = sjis(QStringLiteral("[Tree]\r\nName=前の名前\r\n"));
    // The existing file still reads fine, which the user name check below relies on.
    s.dir.createFile(QStringLiteral("exe/") + iniName, before);

    TOrvaneF &w = s.start();
    // Start goes on and opens the read-me tree despite the settings file failing to be written.
    EXPECT_TRUE(TreeReady);
    EXPECT_EQ(TreeFileName, s.readMePath());
    EXPECT_EQ(Cfg.UserName, QStringLiteral("前の名前"));
    // The write failure is reported once, naming the full path of the settings file.
    ASSERT_EQ(s.ui.count(QStringLiteral("report")), 1);
    EXPECT_TRUE(s.ui.texts(QStringLiteral("report")).first().contains(s.exeDir + u'/' + iniName));
    // The history file beside it could be written.
    EXPECT_EQ(s.dir.read(QStringLiteral("exe/Orvan履歴.Ini")), sjis(s.readMePath() + QStringLiteral("\r\n")));

    // Further saves at exit raise no second report and leave the old file byte for byte as it was.
    w.ButtonCENDClick();
    w.close();
    EXPECT_EQ(s.ui.count(QStringLiteral("report")), 1);
    EXPECT_EQ(s.dir.read(QStringLiteral("exe/") + iniName), before);
}
