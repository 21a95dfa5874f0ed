// The bulk text export side by side with `cat`: generates 10,000 nodes (100 chapters of
// 99 sections) each with a Shift-JIS body of about 10 KB (about 100 MB in all) beside the
// tree file, then times `orvane-cli export` of the whole tree (numbering, indentation,
// page breaks, after-body lines, a table of contents) against `cat` of the same bodies
// into one file:
//   - a first export into empty files,
//   - four exports appended one after the other to the same files (`cat >>` for the
//     anchor): the existing bytes are copied into the replacement (by the file system's
//     own copy; shared, not copied, where it can clone a file's blocks),
//   - one body whose lines end in LF alone, and one in CR alone, against the export of
//     the same body in CR LF.
// Each figure is the median of RUNS runs, ours and cat taken in turn after one warm-up
// round, with processor time and peak memory from the kernel. The load average is
// printed before and after.
//
//   bench_export [NODES] [BODY_KB] [RUNS]   (defaults: 10000, 10, 5)
//
// The files are made in TMPDIR: point it at a file system that clones blocks (XFS made
// with reflink, btrfs) to see appends that cost the same whatever the file holds. (`cat`
// copies with copy_file_range too, so there its first export is a clone as well.)

#include "base/sjiscodec.h"
#include "bench/support/generatedtree.h"
#include "bench/support/sidebyside.h"
#include "tree/treefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QByteArray bodyFor(int n, int bytes)
{
    const QByteArray line = Sjis::encode(QStringLiteral("本文の行です。番号%1、日本語の文章が続きます。あいうえおかきくけこ").arg(n)).bytes;
    QByteArray body;
    body.reserve(bytes + line.size() + 2);
    while (body.size() < bytes)
        body += line + "\r\n";
    return body;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int nodes = args.size() > 1 ? args.at(1).toInt() : 10000;
    const int bodyKb = args.size() > 2 ? args.at(2).toInt() : 10;
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));

    QList<TreeLine> tree;
    std::vector<QByteArray> catArgs = {"cat"};
    qint64 total = 0;
    for (int i = 0; tree.size() < nodes; ++i) {
        const bool chapter = i % 100 == 0;
        const QString name = chapter ? QStringLiteral("章%1").arg(i / 100) : QStringLiteral("節%1").arg(i);
        tree.append(TreeLine{chapter ? 0 : 1, name, {}});
        const QString path = dir.filePath(name + QStringLiteral(".TXT"));
        const QByteArray body = bodyFor(i, bodyKb * 1024);
        if (!writeFile(path, body))
            return 1;
        total += body.size();
        catArgs.push_back(QFile::encodeName(path));
    }
    const QString treeFile = dir.filePath(QStringLiteral("T.Orvan"));
    if (!writeFile(treeFile, serializeTree(tree).bytes))
        return 1;
    // Preset 2, separator, indentation with one more unit for bodies, a page break every
    // 50 lines, a table of contents and one after-body line.
    const QString ini = dir.filePath(QStringLiteral("BTxtOut.Ini"));
    writeFile(ini, Sjis::encode(QStringLiteral("[OUTLINE]\r\nOUTLIN=2\r\nKUGISW=1\r\nKUGIRI=．\r\nINDSW=1\r\n"
                                               "INDENT=TAB\r\nINDMAX=5\r\nINDADDSW=1\r\nPAGE=1\r\nPAGEL=50\r\n"
                                               "MOKUJI=1\r\nSEPA1=――――\r\nSEPA0=1\r\n"))
                       .bytes);

    const QString out = dir.filePath(QStringLiteral("OUT.TXT"));
    const QString toc = dir.filePath(QStringLiteral("TOC.TXT"));
    const QByteArray catOut = QFile::encodeName(dir.filePath(QStringLiteral("CAT.TXT")));
    const std::vector<QByteArray> ours = {ORVANE_BINARY_DIR "/orvane-cli", "export", QFile::encodeName(treeFile),
                                          QFile::encodeName(out), "--toc", QFile::encodeName(toc), "--settings",
                                          QFile::encodeName(ini)};
    auto empty = [&] {
        writeFile(out, {});
        writeFile(toc, {});
        writeFile(QString::fromLocal8Bit(catOut), {});
    };

    const SideBySide first = interleave(runs, [&] { return runProgram(ours); },
                                        [&] { return runProgram(catArgs, {}, catOut); }, empty);
    const qint64 outSize = QFileInfo(out).size();
    std::printf("nodes %d, bodies %.1f MB, output %.1f MB; %d runs of each, medians\n\n", int(tree.size()),
                total / 1e6, outSize / 1e6, runs);
    printSideBySide("first export into empty files", "orvane-cli export", "cat > file", first, 1.5);

    // Four appends in a row, the files emptied before each round; medians per append.
    QList<RunFigures> oursRuns[4], catRuns[4];
    for (int round = -1; round < runs; ++round) {
        empty();
        for (int a = 0; a < 4; ++a) {
            const RunFigures x = runProgram(ours);
            const RunFigures y = runProgram(catArgs, {}, catOut, true);
            if (round >= 0) {
                oursRuns[a].append(x);
                catRuns[a].append(y);
            }
        }
    }
    std::printf("\nfour appends to the same files (the files grow to %.0f MB):\n", QFileInfo(out).size() / 1e6);
    for (int a = 0; a < 4; ++a) {
        QList<double> wall[2], cpu[2], peak[2];
        for (int side = 0; side < 2; ++side)
            for (const RunFigures &r : side ? catRuns[a] : oursRuns[a]) {
                wall[side].append(r.wallMs);
                cpu[side].append(r.cpuMs);
                peak[side].append(r.peakMb);
            }
        std::printf("  append %d: export %8.1f ms wall %8.1f ms cpu %7.1f MB peak | cat >> %7.1f ms wall %7.1f ms "
                    "cpu %6.1f MB peak | ratio wall %.2f (aim: at most 1.5)\n",
                    a + 1, median(wall[0]), median(cpu[0]), median(peak[0]), median(wall[1]), median(cpu[1]),
                    median(peak[1]), median(wall[0]) / median(wall[1]));
    }
    // Bodies written by programs that end lines with LF or CR alone: their lines are found
    // at the cost of a CR LF body's (the same text, the same output).
    std::printf("\nbodies of 5 MB with lines ended by LF alone and by CR alone, against the same body in CR LF:\n");
    const QString folder = dir.filePath(QStringLiteral("breaks"));
    QDir().mkpath(folder);
    auto exportOf = [&](const QByteArray &lineBreak) {
        const QString name = QString::number(lineBreak.size()) + QString::number(int(lineBreak.back()));
        QByteArray body;
        const QByteArray line = Sjis::encode(QStringLiteral("本文の行です。日本語の文章が続きます。")).bytes;
        while (body.size() < 5 * 1000 * 1000)
            body += line + lineBreak;
        writeFile(folder + u'/' + name + QStringLiteral(".TXT"), body);
        writeFile(folder + u'/' + name + QStringLiteral(".Orvan"), name.toLatin1() + "\r\n");
        return std::vector<QByteArray>{ORVANE_BINARY_DIR "/orvane-cli", "export",
                                       QFile::encodeName(folder + u'/' + name + QStringLiteral(".Orvan")),
                                       QFile::encodeName(folder + u'/' + name + QStringLiteral(".OUT"))};
    };
    const std::vector<QByteArray> crLf = exportOf("\r\n");
    for (const auto &[title, lineBreak] : {std::pair{"LF only", QByteArrayLiteral("\n")},
                                           std::pair{"CR only", QByteArrayLiteral("\r")}}) {
        const std::vector<QByteArray> other = exportOf(lineBreak);
        auto emptyBoth = [&] {
            writeFile(QString::fromLocal8Bit(crLf.back()), {});
            writeFile(QString::fromLocal8Bit(other.back()), {});
        };
        printSideBySide(title, "orvane-cli export", "the same body in CR LF",
                        interleave(runs, [&] { return runProgram(other); }, [&] { return runProgram(crLf); },
                                   emptyBoth),
                        1.5);
    }

    std::printf("\nload average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
