// The program ends when it is asked to, also while a message box waits for an answer.
// From outside (SIGTERM, SIGINT, SIGHUP, the session ending) it ends within seconds,
// shows nothing more, keeps the text it could not write in a file beside its own and
// says why on stderr; Ctrl+Q pressed while a box is open closes the window once the box
// is answered.
//
// The signals are sent to child processes that run the window the way the program's
// entry does (real message boxes, offscreen), and to the built program itself.

#include "app/terminationsignal.h"
#include "app/ui/mainwindow.h"
#include "app/ui/programending.h"
#include "app/ui/qtuiport.h"
#include "base/globals.h"
#include "support/testdir.h"
#include "tree/ui/nodetreewidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two memos; the window shows a.txt.
struct MemoFolder {
    TestDir dir;
    QString exePath = dir.makeExeDir();
    QString treePath = dir.file(QStringLiteral("docs/T.Orvan"));
    MemoFolder()
    {
        dir.createFile(QStringLiteral("docs/T.Orvan"), "a.txt\r\nb.txt\r\n");
        dir.createFile(QStringLiteral("docs/a.txt"), "memo");
        dir.createFile(QStringLiteral("docs/b.txt"), "b");
    }
    // Files beside the two memos (a text kept because it could not be written).
    QStringList besides() const
    {
        QStringList names = QDir(dir.file(QStringLiteral("docs"))).entryList(QDir::Files);
        for (const char *known : {"T.Orvan", "a.txt", "b.txt"})
            names.removeAll(QString::fromLatin1(known));
        return names;
    }
};

// The user types into a.txt, which then turns read-only, and chooses b.txt: the save
// fails and its message box waits for an answer.
void typeThenLeaveAReadOnlyMemo(TOrvaneF &window, const QString &memo)
{
    window.Memo1->moveCursor(QTextCursor::End);
    window.Memo1->insertPlainText(QStringLiteral("+typed"));
    QFile::setPermissions(memo, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    window.TreeView1->setCurrentItem(window.nodeAt(1));
    window.TreeView1MouseUp();
}

// Waits up to `ms` for the child; its wait status, or -1 when it still runs.
int waitForChild(pid_t pid, int ms)
{
    QElapsedTimer t;
    t.start();
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (t.elapsed() > ms)
            return -1;
        ::poll(nullptr, 0, 10);
    }
}

TEST(ProgramEnding, ASignalWhileAMessageWaitsEndsWithinFiveSecondsAndKeepsTheText)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        MemoFolder f;
        const QString errors = f.dir.file(QStringLiteral("stderr.txt"));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The program's entry, with the user's steps played on its event loop.
            ::close(ready[0]);
            const int err = ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            QtUiPort port;
            setUiPort(&port);
            TerminationSignal termination;
            TOrvaneF window(f.exePath, QStringList{f.treePath});
            port.setParent(&window);
            ProgramEnding ending(&window, window.MenuFQ, &termination);
            window.show();
            QTimer::singleShot(0, &window, [&] { typeThenLeaveAReadOnlyMemo(window, f.dir.file(QStringLiteral("docs/a.txt"))); });
            QTimer boxOpen;
            QObject::connect(&boxOpen, &QTimer::timeout, [&] {
                if (!QApplication::activeModalWidget())
                    return;
                boxOpen.stop();
                const char c = 1;
                (void)!::write(ready[1], &c, 1);
            });
            boxOpen.start(20);
            QApplication::exec();
            ::_exit(0);
        }
        ::close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 30000), 1) << "no message box came up";
        ::close(ready[0]);

        ASSERT_EQ(::kill(child, sig), 0);
        const int status = waitForChild(child, 5000);
        if (status == -1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ASSERT_NE(status, -1) << "still running 5 s after signal " << sig;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sig;

        // The memo keeps its bytes; the typed text is beside it; stderr says why.
        EXPECT_EQ(f.dir.read(QStringLiteral("docs/a.txt")), QByteArray("memo")) << sig;
        const QStringList besides = f.besides();
        ASSERT_EQ(besides.size(), 1) << sig << " " << besides.join(u' ').toStdString();
        EXPECT_EQ(f.dir.read(QStringLiteral("docs/") + besides.first()), QByteArray("memo+typed")) << sig;
        const QString said = QString::fromUtf8(f.dir.read(QStringLiteral("stderr.txt")));
        EXPECT_TRUE(said.contains(QStringLiteral("読み取り専用です"))) << said.toStdString();
        EXPECT_TRUE(said.contains(besides.first())) << said.toStdString();
        QFile::setPermissions(f.dir.file(QStringLiteral("docs/a.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST(ProgramEnding, CtrlQWhileAMessageWaitsClosesOnceItIsAnswered)
{
    MemoFolder f;
    QtUiPort port;
    setUiPort(&port);
    {
        TOrvaneF window(f.exePath, QStringList{f.treePath});
        port.setParent(&window);
        ProgramEnding ending(&window, window.MenuFQ);
        window.show();

        QEventLoop loop; // the program's own loop
        bool pressed = false;
        bool openAfterPress = false;
        int answered = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!window.isVisible()) {
                loop.quit();
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!pressed) {
                pressed = true;
                QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
                return; // the box stays open: nothing closes under it
            }
            openAfterPress = openAfterPress || window.isVisible();
            ++answered;
            box->button(QMessageBox::Ok)->click();
        });
        user.start(30);
        QTimer::singleShot(0, &window, [&] { typeThenLeaveAReadOnlyMemo(window, f.dir.file(QStringLiteral("docs/a.txt"))); });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();

        EXPECT_TRUE(pressed);
        EXPECT_TRUE(openAfterPress) << "the window closed while the box was open";
        EXPECT_FALSE(window.isVisible());
        // The failed save's box; at close the same failure, then where the text was kept.
        EXPECT_EQ(answered, 3);
        EXPECT_EQ(f.besides().size(), 1);
        if (f.besides().size() == 1)
            EXPECT_EQ(f.dir.read(QStringLiteral("docs/") + f.besides().first()), QByteArray("memo+typed"));
        setUiPort(nullptr); // a window left open closes here without a box nobody would answer
    }
    QFile::setPermissions(f.dir.file(QStringLiteral("docs/a.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The built program, started on a tree it cannot read whole: its start-up message box
// waits for an answer when the signal comes.
TEST(ProgramEnding, TheProgramEndsOnASignalWhileItsStartUpMessageWaits)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        TestDir dir;
        const QString exe = dir.makeExeDir();
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_BINARY_DIR "/orvane"), exe));
        dir.createFile(QStringLiteral("docs/T.Orvan"), "A\r\n\t\t\tB\r\n"); // a level jump: an error box
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(exe, {dir.file(QStringLiteral("docs/T.Orvan"))});
        ASSERT_TRUE(program.waitForStarted());
        const QString wchan = QStringLiteral("/proc/%1/wchan").arg(program.processId());
        // The settings are written before the window opens the tree; then the program
        // waits in the box's event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile f(wchan);
                return dir.exists(QStringLiteral("exe/ORVANE.Ini")) && f.open(QIODevice::ReadOnly)
                       && f.readAll().contains("poll");
            },
            30000));
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(program.processId()), sig);
        const bool ended = program.waitForFinished(5000);
        if (!ended)
            program.kill();
        EXPECT_TRUE(ended) << "still running 5 s after signal " << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(program.exitCode(), 0) << sig;
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(dir.read(QStringLiteral("docs/T.Orvan")), QByteArray("A\r\n\t\t\tB\r\n")) << sig;
    }
}

} // namespace
