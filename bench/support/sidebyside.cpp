/*
 * Runs a program under /usr/bin/time with posix_spawnp and gathers its wall time and its processor
 * time from wait4. It also takes its peak memory from the file time writes, its exit status and
 * the number of bytes it printed. interleave alternates such runs of two programs after one
 * uncounted warm-up round and reduces each side to medians. printSideBySide reports those medians
 * and their ratios.
 */
#include "bench/support/sidebyside.h"

#include "bench/support/generatedtree.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char **environ;

// The pointers point into the given byte arrays and into environ; no string is copied. The
// inherited environment comes first, then the extra entries, and each list ends in the nullptr
// exec needs.
ExecArgs execArgs(const std::vector<QByteArray> &args, const std::vector<QByteArray> &env)
{
    ExecArgs e;
    for (const QByteArray &a : args)
        e.argv.push_back(const_cast<char *>(a.constData()));
    e.argv.push_back(nullptr);
    for (char **v = environ; *v; ++v)
        e.envp.push_back(*v);
    for (const QByteArray &v : env)
        e.envp.push_back(const_cast<char *>(v.constData()));
    e.envp.push_back(nullptr);
    return e;
}

RunFigures runProgram(const std::vector<QByteArray> &programArgs, const std::vector<QByteArray> &env,
                      const QByteArray &outFile, bool append)
{
    RunFigures f;
    // The kernel counts a spawned child's peak memory from the parent it was spawned from
    // (this benchmark, tens of MB); GNU time forks it from a process of its own few pages
    // and writes the child's own peak to a file.
    static const QByteArray peakFile = QFile::encodeName(QDir::tempPath())
        + "/bench-peak-" + QByteArray::number(::getpid());
    // time's own options come first and programArgs follow as the command it runs. The peak file
    // name is the same for every run of this process, and time -o writes it anew each time.
    std::vector<QByteArray> args = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    ExecArgs exec = execArgs(args, env);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFile.isEmpty()) {
        // O_CLOEXEC keeps both pipe ends out of the child. The dup2 action still hands it the
        // write end as standard output, because dup2 clears close-on-exec on the new descriptor.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return f;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(),
                                         O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, exec.argv[0], &actions, nullptr, exec.argv.data(), exec.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed right after spawning, so that read sees end of file once
    // the child's side is closed. Left open, the read loop would never end.
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    if (spawned != 0) {
        if (pipeFds[0] >= 0)
            ::close(pipeFds[0]);
        return f;
    }
    if (pipeFds[0] >= 0) {
        // Output is only counted, not kept; the static buffer is shared by all calls. A read error
        // ends the loop just as end of file does.
        static char sink[1 << 20];
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], sink, sizeof sink);
            if (n <= 0)
                break;
            f.outBytes += n;
        }
        ::close(pipeFds[0]);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    f.wallMs = clock.nsecsElapsed() / 1e6;
    // Seconds become ms and microseconds become ms. For example, 1 s user time plus 500000 and
    // 250000 µs gives 1750 ms.
    f.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // A run ended by a signal gives -1.
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile peak(QString::fromLocal8Bit(peakFile));
    if (peak.open(QIODevice::ReadOnly)) {
        // "Command exited with non-zero status N" may come first; the figure is last.
        const QList<QByteArray> lines = peak.readAll().trimmed().split('\n');
        // %M is in kB, hence the division by 1024.
        f.peakMb = lines.last().trimmed().toDouble() / 1024.0;
    }
    return f;
}

namespace {

// Status and output size come from the last counted run, not from medians. No runs give zero
// figures and status -1.
Medians mediansOf(const QList<RunFigures> &runs)
{
    QList<double> wall, cpu, peak;
    for (const RunFigures &r : runs) {
        wall.append(r.wallMs);
        cpu.append(r.cpuMs);
        peak.append(r.peakMb);
    }
    Medians m;
    m.wallMs = median(wall);
    m.cpuMs = median(cpu);
    m.peakMb = median(peak);
    if (!runs.isEmpty()) {
        m.status = runs.last().status;
        m.outBytes = runs.last().outBytes;
    }
    return m;
}

} // namespace

SideBySide interleave(int runs, const std::function<RunFigures()> &ours, const std::function<RunFigures()> &anchor,
                      const std::function<void()> &prepare)
{
    QList<RunFigures> a, b;
    // Round -1 is run but dropped, so there are runs + 1 rounds in all. In each round ours goes
    // first.
    for (int i = -1; i < runs; ++i) {
        if (prepare)
            prepare();
        const RunFigures x = ours();
        if (prepare)
            prepare();
        const RunFigures y = anchor();
        if (i >= 0) { // the first round warms the page cache and is not counted
            a.append(x);
            b.append(y);
        }
    }
    return {mediansOf(a), mediansOf(b)};
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    // A missing field gives an empty string instead of failing.
    return QStringLiteral("%1, %2, %3").arg(QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1)),
                                            QString::fromLatin1(parts.value(2)));
}

void printSideBySide(const char *title, const char *oursName, const char *anchorName, const SideBySide &s,
                     double aim)
{
    std::printf("%s\n", title);
    std::printf("  %-34s %9.1f ms wall %9.1f ms cpu %8.1f MB peak  (exit %d, %lld bytes out)\n", oursName,
                s.ours.wallMs, s.ours.cpuMs, s.ours.peakMb, s.ours.status, s.ours.outBytes);
    std::printf("  %-34s %9.1f ms wall %9.1f ms cpu %8.1f MB peak  (exit %d, %lld bytes out)\n", anchorName,
                s.anchor.wallMs, s.anchor.cpuMs, s.anchor.peakMb, s.anchor.status, s.anchor.outBytes);
    // A zero anchor figure gives a ratio of 0 instead of a division by zero. Only the wall ratio
    // is checked against aim.
    const double wallRatio = s.anchor.wallMs > 0 ? s.ours.wallMs / s.anchor.wallMs : 0;
    const double cpuRatio = s.anchor.cpuMs > 0 ? s.ours.cpuMs / s.anchor.cpuMs : 0;
    if (aim > 0)
        std::printf("  ratio: wall %.2f, cpu %.2f  (aim: at most %.2f)%s\n", wallRatio, cpuRatio, aim,
                    wallRatio > aim ? "  ABOVE AIM" : "");
    else // the aim of the row is not a time
        std::printf("  ratio: wall %.2f, cpu %.2f\n", wallRatio, cpuRatio);
    // The report shows up at once even when stdout is a pipe or a file.
    std::fflush(stdout);
}
