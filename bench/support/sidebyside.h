#pragma once
// Timing our program and its anchor (a standard tool doing the same work) side by side:
// runs alternate between the two, so that other work on a shared machine weighs on both
// alike, and each figure is the median of the runs. A run's figures come from the
// kernel's account of the child process (processor time, peak resident memory), its
// wall time from the clock around it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// One run of a program.
struct RunFigures {
    double wallMs = 0;
    double cpuMs = 0;  // user + system time of the child
    double peakMb = 0; // its peak resident memory
    int status = -1;   // exit status, -1 when it did not exit normally
    qint64 outBytes = 0;
};

// Runs a program (arguments as raw bytes, extra environment entries "NAME=value") under
// GNU time, which gives its peak memory.
// Its standard output goes into a pipe that is read and thrown away as it comes (a
// program writing to /dev/null may notice and skip its work), or into outFile when one
// is given (appended to when append is set). Standard error is thrown away.
RunFigures runProgram(const std::vector<QByteArray> &args, const std::vector<QByteArray> &env = {},
                      const QByteArray &outFile = {}, bool append = false);

// Arguments and environment as the exec calls take them: the program's arguments, and
// this process's environment with the extra entries ("NAME=value") after it. The byte
// arrays given must outlive them.
struct ExecArgs {
    std::vector<char *> argv;
    std::vector<char *> envp;
};
ExecArgs execArgs(const std::vector<QByteArray> &args, const std::vector<QByteArray> &env);

struct Medians {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    int status = -1;
    qint64 outBytes = 0;
};

// Runs ours and the anchor one after the other `runs` times (after one warm-up run of
// each, which is not counted) and gives the medians of each. prepare, when set, runs
// before every run of either (untimed).
struct SideBySide {
    Medians ours;
    Medians anchor;
};
SideBySide interleave(int runs, const std::function<RunFigures()> &ours, const std::function<RunFigures()> &anchor,
                      const std::function<void()> &prepare = {});

// The load average of the machine, "1 min, 5 min, 15 min", as /proc/loadavg gives it.
QString loadAverage();

// Prints one line per side and the ratios, under a title.
void printSideBySide(const char *title, const char *oursName, const char *anchorName, const SideBySide &s,
                     double aim);
