// Start-up to idle, side by side with a minimal Qt window doing the same (minimal_window:
// menu bar, tool bar, a tree filled from the same small tree file, the first memo in a
// text pane). Both run on the offscreen platform from a program folder of their own. A
// program counts as idle once its main thread has not run for 300 ms; the figure is the
// time from starting it to the end of its last run before that, read from the kernel's
// account of the thread (/proc/PID/schedstat, polled every millisecond). Then it is
// asked to end (SIGTERM, which Orvane answers by closing as the user does) and waited
// for. Each figure is the median of RUNS runs taken in turn after one warm-up round.
//
//   bench_startup [RUNS]   (default 7)

#include "base/sjiscodec.h"
#include "bench/support/generatedtree.h"
#include "bench/support/sidebyside.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

// Processor time of a process's main thread in ns, or -1 when it is gone.
qint64 mainThreadNs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/schedstat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buf[128] = {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    return n > 0 ? std::strtoll(buf, nullptr, 10) : -1;
}

// Starts the program, waits until it is idle, ends it; wall time to idle and the main
// thread's processor time up to then.
RunFigures startToIdle(const std::vector<QByteArray> &args)
{
    RunFigures f;
    const std::vector<QByteArray> env = {QByteArrayLiteral("QT_QPA_PLATFORM=offscreen")};
    ExecArgs exec = execArgs(args, env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exec.argv[0], &actions, nullptr, exec.argv.data(), exec.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return f;
    qint64 lastNs = 0;
    double lastChangeMs = 0;
    for (;;) {
        ::usleep(1000);
        const qint64 ns = mainThreadNs(pid);
        const double now = clock.nsecsElapsed() / 1e6;
        if (ns < 0)
            break; // ended by itself
        if (ns != lastNs) {
            lastNs = ns;
            lastChangeMs = now;
        } else if (lastNs > 0 && now - lastChangeMs >= 300) {
            break;
        }
        if (now > 20000)
            break;
    }
    f.wallMs = lastChangeMs;
    f.cpuMs = lastNs / 1e6;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir temp;
    std::printf("load average at the start: %s; %d runs of each, medians\n", qPrintable(loadAverage()), runs);

    // A small tree: three folders of five memos each; the first node is a memo.
    const QString treeDir = temp.path() + QStringLiteral("/tree");
    QDir().mkpath(treeDir);
    QByteArray tree = Sjis::encode(QStringLiteral("はじめに.txt")).bytes + "\r\n";
    writeFile(treeDir + QStringLiteral("/はじめに.txt"),
              Sjis::encode(QStringLiteral("起動の速さを測るための木です。\r\n二行目。\r\n")).bytes);
    for (int d = 0; d < 3; ++d) {
        const QString folder = QStringLiteral("フォルダ%1").arg(d);
        QDir().mkpath(treeDir + u'/' + folder);
        tree += Sjis::encode(folder).bytes + "\r\n";
        for (int m = 0; m < 5; ++m) {
            const QString memo = QStringLiteral("メモ%1.txt").arg(m);
            tree += '\t' + Sjis::encode(memo).bytes + "\r\n";
            writeFile(treeDir + u'/' + folder + u'/' + memo, Sjis::encode(QStringLiteral("本文。\r\n")).bytes);
        }
    }
    const QString treeFile = treeDir + QStringLiteral("/Start.Orvan");
    writeFile(treeFile, tree);

    // Orvane from a program folder of its own, so that its settings and history stay there.
    const QString exe = makeBenchExeDir(temp.path() + QStringLiteral("/exe"));
    QFile::copy(QStringLiteral(ORVANE_BINARY_DIR "/orvane"), exe);
    QFile(exe).setPermissions(QFile(exe).permissions() | QFileDevice::ExeOwner);

    const SideBySide s =
        interleave(runs, [&] { return startToIdle({QFile::encodeName(exe), QFile::encodeName(treeFile)}); },
                   [&] {
                       return startToIdle({QByteArray(ORVANE_BINARY_DIR "/bench/minimal_window"),
                                           QFile::encodeName(treeFile)});
                   });
    std::printf("start-up to idle (cpu: the main thread's processor time up to then; peak not measured)\n");
    printSideBySide("", "orvane TREE", "minimal Qt window TREE", s, 1.5);
    std::printf("\nload average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
