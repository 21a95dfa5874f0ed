/*
 * Builds the shared benchmark tree on disk and writes its tree file, or reads the paths back from
 * an existing one, and adds small measuring helpers: memory figures from /proc/self/status,
 * process processor time and a median. generateTree walks a stack of folder frames depth first, so
 * the tree-file lines and fsPaths come out in the same order. readBack rebuilds that order from
 * the TAB levels of the file's lines.
 */
#include "bench/support/generatedtree.h"

#include "base/sjiscodec.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <ctime>

namespace {

// folders holds the path of the latest node at each level, so cutting it to the line's level
// leaves only that line's ancestors. For example, a line with two TABs joins onto folders[1].
// Every node is pushed, files too, because a deeper line can only follow a folder. An unreadable
// file gives an empty fsPaths.
GeneratedTree readBack(const QString &root)
{
    GeneratedTree g;
    g.treeFile = root + QStringLiteral("/Bench.Orvan");
    QFile f(g.treeFile);
    if (!f.open(QIODevice::ReadOnly))
        return g;
    QStringList folders;
    for (const QString &line : Sjis::decodeLines(f.readAll())) {
        int level = 0;
        while (level < line.size() && line.at(level) == u'\t')
            ++level;
        folders.resize(level);
        const QString path = (folders.isEmpty() ? root : folders.last()) + u'/' + line.mid(level);
        g.fsPaths.append(path);
        folders.append(path);
    }
    return g;
}

// Reads the first number after key, a figure in kB, as MB. For example, "VmRSS:   20480 kB" gives
// 20. Gives 0 when the file or the key is absent.
double procStatusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

GeneratedTree generateTree(const QString &root, int target, bool reuse, BenchNames names)
{
    // Reuse is taken only for Japanese names; the other kinds are always generated anew.
    if (reuse && names == BenchNames::Japanese && QFile::exists(root + QStringLiteral("/Bench.Orvan")))
        return readBack(root);
    QDir().mkpath(root);
    GeneratedTree g;
    QByteArray tree;
    // With a fixed seed, the same target always makes the same tree. rnd(n) takes the state's
    // higher bits modulo n.
    quint32 seed = 12345;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    const char *exts[] = {"txt", "rtf", "jpg", "doc", "TXT", "bmp"};
    int count = 0;
    // Each frame: folder path on disk, level, children still to make.
    struct Frame { QString dir; int level; int left; };
    QList<Frame> stack;
    while (count < target) {
        if (stack.isEmpty())
            stack.append({root, 0, 1 << 30}); // top level: as many roots as needed
        Frame &top = stack.last();
        if (top.left == 0) {
            stack.removeLast();
            continue;
        }
        --top.left;
        const int level = top.level;
        // Below level 7, about three nodes in ten are folders. Level 7 holds only files, so the
        // tree has at most eight levels.
        const bool folder = level < 7 && rnd(10) < 3;
        const bool latin = names != BenchNames::Japanese;
        const QString name = folder ? (latin ? QStringLiteral("Folder%1") : QStringLiteral("フォルダ%1")).arg(count)
                                    : (latin ? QStringLiteral("Memo%1.%2") : QStringLiteral("メモ%1.%2"))
                                          .arg(count)
                                          .arg(QLatin1String(exts[rnd(6)]));
        // The tree file always gets the name as made; only the disk path is upper-cased for
        // LatinCaseChanged.
        const QString path =
            top.dir + u'/' + (names == BenchNames::LatinCaseChanged ? name.toUpper() : name);
        tree += QByteArray(level, '\t') + Sjis::encode(name).bytes + "\r\n";
        g.fsPaths.append(path);
        ++count;
        if (folder) {
            QDir().mkdir(path);
            // A folder is pushed with 2 to 12 children and becomes the top, so its children follow
            // it directly in the file. The loop may stop at target with frames unfinished.
            stack.append({path, level + 1, 2 + rnd(11)});
        } else {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
    }
    g.treeFile = root + QStringLiteral("/Bench.Orvan");
    QFile f(g.treeFile);
    f.open(QIODevice::WriteOnly);
    f.write(tree);
    return g;
}

QString makeBenchExeDir(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/Res"));
    QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/Res/Ac.ani"), folder + QStringLiteral("/Res/Ac.ani"));
    QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/Res/MemoFEX.ini"), folder + QStringLiteral("/Res/MemoFEX.ini"));
    return folder + QStringLiteral("/orvane");
}

double residentMb()
{
    return procStatusMb("VmRSS:");
}

double peakResidentMb()
{
    return procStatusMb("VmHWM:");
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // With an even count, the two middle values are averaged. For example, {1, 3, 4, 9} gives 3.5.
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}
