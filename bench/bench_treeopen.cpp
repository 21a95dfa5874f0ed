// Opening and listing large trees side by side with the plain tools. For each size (by
// default 100,000 and 1,000,000 nodes, depth up to 8, a file or folder on disk for each
// node) it times
//   - opening the tree in the window as the application does (read, classify every
//     node, fill the tree control) against a plain loop that only stats the same paths,
//   - `orvane-cli list` of the tree against `find DIR -printf '%s\t%h\t%f\n'` (a stat of
//     every entry and its path printed), both into a pipe read and thrown away;
// then the peak memory of `orvane-cli list` on trees 3,000 levels deep with names of 100
// and 200 characters (only the tree file: the nodes are not on disk), where every level
// has a longer folder path than the one above it.
// Last, the first size again with Latin names, once on disk exactly as in the tree and
// once with every name's letter case changed on disk (each node found ignoring case).
// Each figure is the median of RUNS runs, ours and the anchor taken in turn after one
// warm-up round. The load average is printed before and after.
//
//   bench_treeopen [NODES...] [--folder FOLDER] [--runs RUNS]
//       (defaults: 100000 1000000, a temporary folder, 5; the trees are kept in
//        FOLDER/<nodes> and reused from there)

#include "app/ui/mainwindow.h"
#include "bench/support/generatedtree.h"
#include "bench/support/sidebyside.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

int statLoop(const QList<QByteArray> &paths)
{
    int seen = 0;
    for (const QByteArray &p : paths) {
        struct stat st;
        if (::stat(p.constData(), &st) == 0)
            ++seen;
    }
    return seen;
}

// Wall and processor time of work done in this process.
RunFigures timeHere(const std::function<void()> &work)
{
    RunFigures f;
    const double cpu0 = processCpuMs();
    QElapsedTimer t;
    t.start();
    work();
    f.wallMs = t.nsecsElapsed() / 1e6;
    f.cpuMs = processCpuMs() - cpu0;
    f.status = 0;
    return f;
}

// A chain of `depth` nodes, each the only child of the one before, named with `width`
// characters.
QString writeDeepTree(const QString &folder, int depth, int width)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/Deep.Orvan"));
    f.open(QIODevice::WriteOnly);
    for (int level = 0; level < depth; ++level) {
        QByteArray name = "level" + QByteArray::number(level) + '_';
        name += QByteArray(width - name.size(), 'x');
        f.write(QByteArray(level, '\t') + name + "\r\n");
    }
    return f.fileName();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QList<int> sizes;
    QString folder;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--folder" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            sizes.append(a.toInt());
    }
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    QTemporaryDir temp;
    if (folder.isEmpty())
        folder = temp.path();
    const QString exePath = makeBenchExeDir(temp.path() + QStringLiteral("/exe"));
    const QByteArray cli = ORVANE_BINARY_DIR "/orvane-cli";
    std::printf("load average at the start: %s; %d runs of each, medians\n", qPrintable(loadAverage()), runs);

    for (int nodes : sizes) {
        const QString root = folder + u'/' + QString::number(nodes);
        QElapsedTimer gen;
        gen.start();
        GeneratedTree g = generateTree(root, nodes, true);
        QList<QByteArray> paths;
        paths.reserve(g.fsPaths.size());
        for (const QString &p : g.fsPaths)
            paths.append(QFile::encodeName(p));
        g.fsPaths = {};
        std::printf("\n%lld nodes (ready in %.0f ms)\n", paths.size(), gen.nsecsElapsed() / 1e6);

        {
            TOrvaneF window(exePath, {g.treeFile});
            int seen = 0;
            const SideBySide open = interleave(runs, [&] { return timeHere([&] { window.OpenTree(g.treeFile); }); },
                                               [&] { return timeHere([&] { seen = statLoop(paths); }); });
            if (seen != paths.size() || window.nodeCount() != paths.size())
                std::printf("  warning: %lld paths, %d found by stat, %d nodes in the window\n", paths.size(), seen,
                            window.nodeCount());
            printSideBySide("open in the window (read, classify, fill the tree control)", "TOrvaneF::OpenTree",
                            "stat loop over the same paths", open, 1.3);
        }
        const std::vector<QByteArray> list = {cli, "list", QFile::encodeName(g.treeFile)};
        const std::vector<QByteArray> find = {"find", QFile::encodeName(root), "-printf", "%s\\t%h\\t%f\\n"};
        printSideBySide("list", "orvane-cli list", "find -printf '%s\\t%h\\t%f\\n'",
                        interleave(runs, [&] { return runProgram(list); }, [&] { return runProgram(find); }), 1.2);
    }

    // Every name in another letter case on disk: each exact lookup misses, then its
    // folder's listing (made once) finds the entry.
    std::printf("\n%d nodes with Latin names, exact on disk and with every name's case changed:\n", sizes.first());
    for (const BenchNames names : {BenchNames::Latin, BenchNames::LatinCaseChanged}) {
        const bool changed = names == BenchNames::LatinCaseChanged;
        const QString root = temp.path() + (changed ? QStringLiteral("/case") : QStringLiteral("/exact"));
        const GeneratedTree t = generateTree(root, sizes.first(), false, names);
        QList<QByteArray> paths;
        for (const QString &p : t.fsPaths)
            paths.append(QFile::encodeName(p));
        TOrvaneF window(exePath, {t.treeFile});
        printSideBySide(changed ? "open, case changed on disk" : "open, exact names", "TOrvaneF::OpenTree",
                        "stat loop over the paths on disk",
                        interleave(runs, [&] { return timeHere([&] { window.OpenTree(t.treeFile); }); },
                                   [&] { return timeHere([&] { statLoop(paths); }); }),
                        1.3);
        const std::vector<QByteArray> list = {cli, "list", QFile::encodeName(t.treeFile)};
        const std::vector<QByteArray> find = {"find", QFile::encodeName(root), "-printf", "%s\\t%h\\t%f\\n"};
        printSideBySide(changed ? "list, case changed on disk" : "list, exact names", "orvane-cli list",
                        "find -printf '%s\\t%h\\t%f\\n'",
                        interleave(runs, [&] { return runProgram(list); }, [&] { return runProgram(find); }), 1.2);
    }

    std::printf("\npeak memory of orvane-cli list on trees 3,000 levels deep (aim: under 200 MB each):\n");
    for (int width : {100, 200}) {
        const QString tree = writeDeepTree(temp.path() + QStringLiteral("/deep%1").arg(width), 3000, width);
        QList<double> peak, wall;
        qint64 out = 0;
        for (int i = 0; i < runs; ++i) {
            const RunFigures f = runProgram({cli, "list", QFile::encodeName(tree)});
            peak.append(f.peakMb);
            wall.append(f.wallMs);
            out = f.outBytes;
        }
        std::printf("  names of %d characters: %8.1f MB peak, %8.1f ms wall (%lld bytes out)\n", width, median(peak),
                    median(wall), out);
    }
    std::printf("\nload average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
