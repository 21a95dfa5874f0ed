// One running instance per settings file: a later start that would share the settings
// file is refused and brings the first forward, whatever its environment.

#include "app/ui/singleinstance.h"
#include "base/globals.h"
#include "support/testdir.h"
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SingleInstance, SecondClaimIsRefusedAndReachesTheFirst)
{
    TestDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::anotherStartRequested);

    SingleInstance second(dir.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.notifyRunning());
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}

TEST(SingleInstance, ReleasedInstanceCanBeClaimedAgain)
{
    TestDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.claim());
    }
    SingleInstance again(dir.path());
    EXPECT_TRUE(again.claim());

    // Released while the first object still exists (the window is being freed): a new
    // start claims, and is not sent to the old one.
    again.release();
    SingleInstance next(dir.path());
    EXPECT_TRUE(next.claim());
    SingleInstance third(dir.path());
    EXPECT_FALSE(third.claim());
    again.release(); // a second release changes nothing
    EXPECT_FALSE(SingleInstance(dir.path()).claim());
}

TEST(SingleInstance, KeyedOnTheSettingsFolderNotTheEnvironment)
{
    TestDir dir;
    dir.createDir(QStringLiteral("exe1"));
    dir.createDir(QStringLiteral("exe2"));
    dir.createDir(QStringLiteral("run1"));
    dir.createDir(QStringLiteral("run2"));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");

    // The same copy started with different runtime and temporary folders.
    GlobalInit(dir.file(QStringLiteral("exe1/orvane")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.file(QStringLiteral("run1"))));
    qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("run1"))));
    EXPECT_EQ(SingleInstance::settingsFolder(), dir.file(QStringLiteral("exe1")));
    SingleInstance first(SingleInstance::settingsFolder());
    ASSERT_TRUE(first.claim());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.file(QStringLiteral("run2"))));
    qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("run2"))));
    SingleInstance sameCopy(SingleInstance::settingsFolder());
    EXPECT_FALSE(sameCopy.claim());
    EXPECT_TRUE(sameCopy.notifyRunning());
    // Reached through another path to the same folder.
    SingleInstance otherPath(dir.file(QStringLiteral("run1/../exe1")));
    EXPECT_FALSE(otherPath.claim());

    // Another copy with a settings file of its own runs beside it.
    GlobalInit(dir.file(QStringLiteral("exe2/orvane")));
    SingleInstance otherCopy(SingleInstance::settingsFolder());
    EXPECT_TRUE(otherCopy.claim());

    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
}

// Connects to the running instance's socket as a raw client; -1 when it cannot.
int connectRaw(const QString &serverName)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(serverName); // in the abstract namespace
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Another user's start asking the window to come forward is not answered and raises
// nothing; the same user's is.
TEST(SingleInstance, OnlyTheSameUsersStartsAreAnswered)
{
    TestDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::anotherStartRequested);
    for (const bool otherUser : {true, false}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // 0: answered, 1: not answered, 2: could not try.
            if (otherUser && !becomeUnprivileged())
                ::_exit(2);
            const int fd = connectRaw(first.serverName());
            if (fd < 0 || ::write(fd, "raise", 5) != 5)
                ::_exit(2);
            pollfd wait = {fd, POLLIN, 0};
            char answer[2] = {};
            const bool answered = ::poll(&wait, 1, 3000) == 1 && ::read(fd, answer, 2) == 2 && answer[0] == 'o';
            ::_exit(answered ? 0 : 1);
        }
        // The window's event loop runs while the child waits for its answer.
        int status = -1;
        pid_t ended = 0;
        QElapsedTimer clock;
        clock.start();
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && clock.elapsed() < 10000)
            QTest::qWait(5);
        ASSERT_EQ(ended, child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), otherUser ? 1 : 0) << (otherUser ? "another user" : "the same user");
        EXPECT_EQ(raised.count(), otherUser ? 0 : 1);
    }
}

// A connection that says nothing neither raises the window nor keeps it waiting: the
// start that comes after it is answered at once.
TEST(SingleInstance, ASilentConnectionDoesNotHoldTheWindow)
{
    TestDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::anotherStartRequested);
    const int silent = connectRaw(first.serverName());
    ASSERT_GE(silent, 0);
    QElapsedTimer clock;
    clock.start();
    QLocalSocket later;
    later.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    later.connectToServer(first.serverName());
    later.write("raise");
    ASSERT_TRUE(raised.wait(3000));
    EXPECT_LT(clock.elapsed(), 400) << "the window waited for the silent connection";
    EXPECT_EQ(raised.count(), 1);
    ::close(silent);
}

TEST(SingleInstance, MessageNamesTheExecutableOnItsOwnLine)
{
    EXPECT_EQ(SingleInstance::alreadyRunningMessage(QStringLiteral("/opt/orvane/orvane")),
              QStringLiteral("/opt/orvane/orvane\r起動済みです｡"));
}

} // namespace
