// orvane-cli list: the tree as the application reads it, one node per line; help and
// version of both programs.

#include "support/clirun.h"
#include "support/testdir.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(Cli, ListsIndexLevelKindFolderPathAndName)
{
    TestDir dir;
    // The tree text is written in Shift-JIS with CRLF line ends, and each leading tab puts a node
    // one level deeper, so x sits at level 2 under 日記 and 写真.jpg.
    dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("日記\r\n\tメモ.txt\r\n\t写真.jpg\r\n\t\tx\r\n他.doc\r\n"));
    dir.createDir(QStringLiteral("日記"));
    dir.createFile(QStringLiteral("日記/メモ.txt"));
    dir.createFile(QStringLiteral("日記/写真.jpg"));
    dir.createFile(QStringLiteral("他.doc"));
    // runCli yields the exit code and the decoded stdout and stderr of one orvane-cli run.
    const CliRun r = runCli({QStringLiteral("list"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each line holds the node index, level, kind, folder path and name, separated by tabs. The
    // folder path joins the names of the ancestors between backslashes: root nodes get "\", and x
    // gets "\日記\写真.jpg\". Nodes with nothing on disk, such as x here and A in the next test, show
    // kind 5.
    EXPECT_EQ(r.out, QStringLiteral("0\t0\t0\t\\\t日記\n"
                                    "1\t1\t1\t\\日記\\\tメモ.txt\n"
                                    "2\t1\t3\t\\日記\\\t写真.jpg\n"
                                    "3\t2\t5\t\\日記\\写真.jpg\\\tx\n"
                                    "4\t0\t4\t\\\t他.doc\n"));
}

// The tree goes from level 0 straight to level 2. Listing stops there, after printing the nodes
// read so far, with exit status 1.
TEST(Cli, LevelJumpPrintsNodesBeforeThenOneErrorLine)
{
    TestDir dir;
    dir.createFile(QStringLiteral("T.Orvan"), "A\r\n\t\tDeep\r\n");
    const CliRun r = runCli({QStringLiteral("list"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("0\t0\t5\t\\\tA\n"));
    // SkipEmptyParts drops the empty piece after the final newline, so the size check counts only
    // real lines.
    const QStringList errLines = r.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(errLines.size(), 1);
    // The single error line must name the tree file, the offending node text and the number 2.
    EXPECT_TRUE(errLines[0].contains(dir.file(QStringLiteral("T.Orvan"))));
    EXPECT_TRUE(errLines[0].contains(QStringLiteral("Deep")));
    EXPECT_TRUE(errLines[0].contains(QStringLiteral("2")));
}

// A tree that cannot be read gives exit status 1 with nothing on stdout, while an unknown command
// is bad usage and gives 2.
TEST(Cli, UnreadableFileAndBadUsage)
{
    TestDir dir;
    const CliRun missing = runCli({QStringLiteral("list"), dir.file(QStringLiteral("none.Orvan"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(dir.file(QStringLiteral("none.Orvan"))));
    EXPECT_EQ(runCli({QStringLiteral("frobnicate")}).exitCode, 2);
}

// check reports two kinds of finding. Folder entries that no node names come as no-node with
// folder path and name. Nodes whose file is absent come as no-file with node index, folder path
// and name.
TEST(CliCheck, ListsNodesWithoutFilesAndEntriesWithoutNodesAndChangesNothing)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("T.Orvan"),
                       QStringLiteral("日記\r\n\tメモ.txt\r\n\t消えた.txt\r\n写真.jpg\r\n空\r\n"));
    dir.createFile(QStringLiteral("日記/メモ.txt"), "m");
    dir.createFile(QStringLiteral("日記/新しい.txt"), "n");
    // Hidden folders such as .git are not reported as no-node, and neither is a .TMEM file beside
    // an existing node's file.
    dir.createFile(QStringLiteral("日記/.git/config"), "hidden folders are not listed");
    dir.createFile(QStringLiteral("写真.jpg"), "j");
    dir.createFile(QStringLiteral("写真.jpg.TMEM"), "comment of an existing node");
    // An empty folder that no node names is still reported.
    dir.createDir(QStringLiteral("もう一つ"));
    // This snapshot includes hidden entries and covers only the top folder. Together with the tree
    // bytes, it is compared after the run to show that check creates, removes and rewrites nothing
    // there.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray treeBefore = dir.read(QStringLiteral("T.Orvan"));
    const CliRun r = runCli({QStringLiteral("check"), dir.file(QStringLiteral("T.Orvan"))});
    // Any finding makes check end with status 1.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("no-node\t\\\tもう一つ\n"
                                    "no-node\t\\日記\\\t新しい.txt\n"
                                    "no-file\t2\t\\日記\\\t消えた.txt\n"
                                    "no-file\t4\t\\\t空\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(dir.read(QStringLiteral("T.Orvan")), treeBefore);
}

// For check, status 0 means no findings and no output. Status 2 covers a tree that fails to parse,
// a missing tree, and a wrong number of arguments, whereas list answers an unreadable tree with 1.
TEST(CliCheck, ExitStatuses)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("a.txt\r\n"));
    dir.createFile(QStringLiteral("a.txt"));
    const CliRun ok = runCli({QStringLiteral("check"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.isEmpty());

    // The clean run is made first, before Bad.Orvan is added to the same folder.
    dir.createFile(QStringLiteral("Bad.Orvan"), "A\r\n\t\tDeep\r\n");
    const CliRun bad = runCli({QStringLiteral("check"), dir.file(QStringLiteral("Bad.Orvan"))});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_FALSE(bad.err.isEmpty());
    EXPECT_EQ(runCli({QStringLiteral("check"), dir.file(QStringLiteral("none.Orvan"))}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("check")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("check"), dir.file(QStringLiteral("T.Orvan")), QStringLiteral("x")}).exitCode, 2);
}

} // namespace

namespace {

// runProgram starts any program, waits up to 30 seconds, and returns its exit code with stdout and
// stderr decoded as UTF-8. With withoutDisplay set, the copied environment loses DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM, so the program has no display to reach.
CliRun runProgram(const QString &program, const QStringList &args, bool withoutDisplay = false)
{
    QProcess p;
    if (withoutDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Help and version print on stdout and end with 0; a wrong request for help is bad usage.
TEST(CliHelp, HelpVersionAndUsageOfOneCommand)
{
    const CliRun overview = runCli({QStringLiteral("--help")});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_TRUE(overview.err.isEmpty());
    EXPECT_TRUE(overview.out.startsWith(QStringLiteral("usage: orvane-cli COMMAND [ARGUMENTS]\n")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("\n  list TREE ")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("\n  help [COMMAND] ")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("exit status: 0 success, 1 ")));
    // -h and a bare help must print exactly the text of --help.
    EXPECT_EQ(runCli({QStringLiteral("-h")}).out, overview.out);
    EXPECT_EQ(runCli({QStringLiteral("help")}).out, overview.out);

    // help with a command name prints only that command's two-line usage.
    const CliRun list = runCli({QStringLiteral("help"), QStringLiteral("list")});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, QStringLiteral("usage: orvane-cli list TREE\n"
                                       "one line per node: index, level, kind, folder path, name\n"));

    const CliRun version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // ORVANE_VERSION is a string macro, joined to the literal at compile time.
    EXPECT_EQ(version.out, QStringLiteral("orvane-cli " ORVANE_VERSION "\n"));

    struct Bad {
        QStringList args;
        QString err; // the start of what stderr says
    };
    // Each entry is bad usage: exit status 2, empty stdout, and stderr opening with the usage of
    // the command concerned. For example, "help nosuch" gets help's own usage line.
    const Bad bad[] = {
        {{}, QStringLiteral("usage: orvane-cli COMMAND")},
        {{QStringLiteral("help"), QStringLiteral("nosuch")}, QStringLiteral("usage: orvane-cli help [COMMAND]")},
        {{QStringLiteral("help"), QStringLiteral("list"), QStringLiteral("x")}, QStringLiteral("usage: orvane-cli help")},
        {{QStringLiteral("--version"), QStringLiteral("x")}, QStringLiteral("usage: orvane-cli --version")},
        {{QStringLiteral("list")}, QStringLiteral("usage: orvane-cli list TREE")},
    };
    for (const Bad &b : bad) {
        const CliRun r = runCli(b.args);
        EXPECT_EQ(r.exitCode, 2) << b.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << b.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(b.err)) << r.err.toStdString();
    }
}

// The application answers --help and --version on the terminal, with no display at all.
TEST(CliHelp, ApplicationHelpAndVersionNeedNoDisplay)
{
    // ORVANE_BINARY_DIR is a string macro giving the folder of the built programs.
    const QString orvane = QStringLiteral(ORVANE_BINARY_DIR "/orvane");
    const CliRun help = runProgram(orvane, {QStringLiteral("--help")}, true);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: orvane [TREE]\n")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version")));
    const CliRun version = runProgram(orvane, {QStringLiteral("--version")}, true);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("orvane " ORVANE_VERSION "\n"));
}

namespace {

// What orvane-cli wrote to a terminal (a pseudo-terminal in raw mode, so that nothing is
// translated): its standard output, or its standard error, there; the other one piped.
QByteArray onTerminal(const QStringList &args, bool errorStream)
{
    // If no pseudo-terminal can be opened, a marker text comes back, so the comparisons fail
    // rather than the test crashing.
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "<no terminal>";
    // cfmakeraw turns off output processing on the slave side. Without it the line discipline
    // would turn "\n" into "\r\n" and the bytes read from the master would no longer equal what
    // the program wrote.
    termios mode;
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave, TCSANOW, &mode);
    // ttyname gives the slave's device path, which QProcess opens as a file for the chosen stream.
    // The other stream stays on QProcess's default pipe.
    const QString terminal = QString::fromLocal8Bit(::ttyname(slave));
    QProcess p;
    if (errorStream)
        p.setStandardErrorFile(terminal);
    else
        p.setStandardOutputFile(terminal);
    p.start(QStringLiteral(ORVANE_BINARY_DIR "/orvane-cli"), args);
    // Once the program has ended, our slave descriptor is closed and the master is made
    // non-blocking. The read loop then stops as soon as buffered output is drained, with read
    // returning zero or less, instead of waiting for more.
    p.waitForFinished(60000);
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(master);
    return received;
}

} // namespace

// Names and texts from a tree may hold control characters (an escape sequence clears the
// screen or retitles the window): on a terminal they are shown as "?", as ls shows them;
// piped output keeps every byte, as the output's contract says.
TEST(CliOnTerminal, ControlCharactersAreShownAsQuestionMarksAndPipedOutputKeepsThem)
{
    TestDir dir;
    // The raw bytes hold escape sequences, a BEL, a tab inside a name and a backspace. On a
    // terminal each becomes "?", the mid-name tab included, while a pipe keeps them all.
    dir.createFile(QStringLiteral("T.Orvan"), "a\x1b[2Jb.txt\r\nt\x1b]0;pwned\x07.txt\r\nA\tB.txt\r\nF\x1b[31m\r\n"
                                              "\tc\x08.txt\r\nm.txt\r\n");
    dir.createFile(QStringLiteral("m.txt"), "word\x1b[2J here\r\n");
    const QString tree = dir.file(QStringLiteral("T.Orvan"));
    struct Row {
        const char *what;
        QStringList args;
        bool errorStream;
        QByteArray piped;    // exactly what a pipe gets
        QByteArray terminal; // exactly what a terminal gets
    };
    // Each row gives the exact bytes a pipe and a terminal must get. The error row leaves both
    // empty because only parts of the message are checked.
    const Row rows[] = {
        {"list", {QStringLiteral("list"), tree}, false,
         "0\t0\t5\t\\\ta\x1b[2Jb.txt\n1\t0\t5\t\\\tt\x1b]0;pwned\x07.txt\n2\t0\t5\t\\\tA\tB.txt\n3\t0\t5\t\\\tF\x1b[31m\n"
         "4\t1\t5\t\\F\x1b[31m\\\tc\x08.txt\n5\t0\t1\t\\\tm.txt\n",
         "0\t0\t5\t\\\ta?[2Jb.txt\n1\t0\t5\t\\\tt?]0;pwned?.txt\n2\t0\t5\t\\\tA?B.txt\n3\t0\t5\t\\\tF?[31m\n"
         "4\t1\t5\t\\F?[31m\\\tc?.txt\n5\t0\t1\t\\\tm.txt\n"},
        {"check", {QStringLiteral("check"), tree}, false,
         "no-file\t0\t\\\ta\x1b[2Jb.txt\nno-file\t1\t\\\tt\x1b]0;pwned\x07.txt\nno-file\t2\t\\\tA\tB.txt\n"
         "no-file\t3\t\\\tF\x1b[31m\nno-file\t4\t\\F\x1b[31m\\\tc\x08.txt\n",
         "no-file\t0\t\\\ta?[2Jb.txt\nno-file\t1\t\\\tt?]0;pwned?.txt\nno-file\t2\t\\\tA?B.txt\n"
         "no-file\t3\t\\\tF?[31m\nno-file\t4\t\\F?[31m\\\tc?.txt\n"},
        {"search", {QStringLiteral("search"), tree, QStringLiteral("word")}, false,
         "検索文字=4,word\n---------------<全ノード検索>-----\n5,1,0,1,m.txt:word\x1b[2J here\n",
         "検索文字=4,word\n---------------<全ノード検索>-----\n5,1,0,1,m.txt:word?[2J here\n"},
        {"an error naming a file", {QStringLiteral("list"), dir.file(QStringLiteral("x\x1b[2J.Orvan"))}, true, "", ""},
    };
    // Every row is run twice: once on the pseudo-terminal, once with the default pipes.
    for (const Row &r : rows) {
        const QByteArray terminal = onTerminal(r.args, r.errorStream);
        QProcess p;
        p.start(QStringLiteral(ORVANE_BINARY_DIR "/orvane-cli"), r.args);
        p.waitForFinished(60000);
        const QByteArray piped = r.errorStream ? p.readAllStandardError() : p.readAllStandardOutput();
        // The error text is not fixed, so only the file name is looked for. It must appear with
        // ESC intact on the pipe, as "?" on the terminal, and no ESC may reach the terminal at
        // all.
        if (r.errorStream) {
            EXPECT_TRUE(piped.contains("x\x1b[2J.Orvan")) << r.what;
            EXPECT_TRUE(terminal.contains("x?[2J.Orvan")) << r.what << ": " << terminal.toStdString();
            EXPECT_FALSE(terminal.contains('\x1b')) << r.what;
            continue;
        }
        // Comparing as std::string makes gtest print both byte sequences when they differ.
        EXPECT_EQ(piped.toStdString(), r.piped.toStdString()) << r.what;
        EXPECT_EQ(terminal.toStdString(), r.terminal.toStdString()) << r.what;
    }
}
