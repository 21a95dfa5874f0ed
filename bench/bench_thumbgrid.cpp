// The thumbnail grid over a folder of camera photos: makes COUNT JPEG files of 4000 x 3000
// pixels, then runs the grid command as the window runs it, RUNS times, and reports the
// median of:
//   - the command: until it returns with the grid laid out and painted;
//   - the first cell: until the first picture is in the grid;
//   - the first row: until every cell of the first row shows its picture;
//   - the whole grid: until every picture is in;
// and the peak memory of the process. The anchor is vipsthumbnail (Debian's
// libvips-tools) making the same thumbnails (128 x 128) of the same files; its runs are
// interleaved with ours, so both see the same machine and the same file cache, and the
// ratio ours / anchor is printed. The load average is printed before and after: on a
// shared machine the wall times count other programs' work too.
//
//   bench_thumbgrid [COUNT [RUNS [FOLDER]]]   (defaults: 200, 5, a temporary folder; a
//                                             FOLDER already holding the photos is used)

#include "app/ui/mainwindow.h"
#include "base/globals.h"
#include "bench/support/generatedtree.h"
#include "tree/ui/nodetreewidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Starts a new peak: from here VmHWM counts again from the current size.
void resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// A photo-like picture: colour gradients with fine noise, so it compresses as a photo does.
QByteArray photo(int variant)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator rnd(quint32(variant + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(rnd.bounded(24));
            row[x] = qRgb((x / 12 + variant * 40 + n) & 255, (y / 8 + n) & 255, ((x + y) / 20 + n) & 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

struct GridRun {
    double command = 0, firstCell = 0, firstRow = 0, all = 0, cpu = 0, peakMb = 0;
};

// Runs the grid command and follows the events until every picture is in.
GridRun runGrid(TOrvaneF &window)
{
    GridRun run;
    resetPeakRss();
    const double cpuStart = processCpuMs();
    QElapsedTimer t;
    t.start();
    window.PMenuTreeGClick();
    window.DrawGrid1->viewport()->repaint();
    run.command = t.nsecsElapsed() / 1e6;
    const auto shown = [&window](int first, int end) {
        for (int i = first; i < end; ++i)
            if (window.Thumbs.at(i).picture.isNull())
                return false;
        return true;
    };
    const int count = window.Thumbs.count();
    const int row = qMin(count, window.DrawGrid1->columnCount());
    // Each time counts until the cells are painted with their pictures.
    const auto paintedAt = [&window, &t] {
        window.DrawGrid1->viewport()->repaint();
        return t.nsecsElapsed() / 1e6;
    };
    for (;;) {
        if (run.firstCell == 0 && shown(0, 1))
            run.firstCell = paintedAt();
        if (run.firstRow == 0 && shown(0, row))
            run.firstRow = paintedAt();
        if (shown(0, count)) {
            run.all = paintedAt();
            break;
        }
        // Sleeps until the next event (a picture delivered, a paint), so the wait itself
        // takes no processor time from the decoding.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    run.cpu = processCpuMs() - cpuStart;
    run.peakMb = peakResidentMb();
    return run;
}

// vipsthumbnail over the files into a scratch folder; the wall time in ms, or -1.
double runAnchor(const QString &vips, const QStringList &files, const QString &outFolder)
{
    QDir(outFolder).removeRecursively();
    QDir().mkpath(outFolder);
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(vips, QStringList{QStringLiteral("--size"), QStringLiteral("128x128"), QStringLiteral("-o"),
                              outFolder + QStringLiteral("/%s.jpg")} + files);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const int runs = qMax(1, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir temp;
    const QString root = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temp.path() + QStringLiteral("/tree");
    const QString photos = root + QStringLiteral("/Photos");
    const QString exeDir = temp.path() + QStringLiteral("/exe");
    QDir().mkpath(photos);
    QDir().mkpath(exeDir);

    QElapsedTimer gen;
    gen.start();
    if (QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files).size() < count) {
        QList<QByteArray> variants;
        for (int v = 0; v < 4; ++v)
            variants.append(photo(v));
        for (int i = 0; i < count; ++i) {
            QFile f(photos + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(variants.at(i % variants.size()));
        }
    }
    QStringList files;
    qint64 bytes = 0;
    for (const QFileInfo &fi : QDir(photos).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        files.append(fi.filePath());
        bytes += fi.size();
        QFile f(fi.filePath()); // into the file cache before any run
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    std::printf("photos: %lld files of 4000 x 3000, %.1f MB on disk (made or found, and read into the file cache, in %.0f ms)\n",
                qlonglong(files.size()),
                bytes / 1048576.0, gen.nsecsElapsed() / 1e6);
    std::printf("load average before: %s (%d cores)\n", qPrintable(loadAverage()), QThread::idealThreadCount());

    const QString treeFile = root + QStringLiteral("/Bench.Orvan");
    {
        QFile f(treeFile);
        f.open(QIODevice::WriteOnly);
        f.write("Photos\r\n");
    }
    TOrvaneF window(exeDir + QStringLiteral("/orvane"), {treeFile});
    window.resize(1000, 700);
    window.show();
    window.FormActivate();
    window.TreeView1->setCurrentItem(window.nodeAt(0));
    window.TreeView1MouseUp();
    QApplication::processEvents();
    const double before = residentMb();

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    QList<double> command, firstCell, firstRow, all, cpu, peak, anchor;
    for (int r = 0; r < runs; ++r) {
        const GridRun g = runGrid(window);
        command.append(g.command);
        firstCell.append(g.firstCell);
        firstRow.append(g.firstRow);
        all.append(g.all);
        cpu.append(g.cpu);
        peak.append(g.peakMb);
        if (!vips.isEmpty())
            anchor.append(runAnchor(vips, files, temp.path() + QStringLiteral("/vips")));
    }

    std::printf("thumbnails in the grid: %d (%d columns x %d rows); median of %d runs:\n", window.Thumbs.count(),
                window.DrawGrid1->columnCount(), window.DrawGrid1->rowCount(), runs);
    std::printf("  command returns, grid painted: %8.0f ms\n", median(command));
    std::printf("  first cell shows its picture:  %8.0f ms\n", median(firstCell));
    std::printf("  first row of cells filled:     %8.0f ms   (aim: under 200 ms)\n", median(firstRow));
    std::printf("  every picture in the grid:     %8.0f ms   (CPU time %.0f ms)\n", median(all), median(cpu));
    std::printf("  peak memory of the process:    %8.1f MB   (%.1f MB before the first command)\n", median(peak),
                before);
    if (vips.isEmpty() || anchor.contains(-1)) {
        std::printf("anchor: vipsthumbnail %s\n", vips.isEmpty() ? "is not installed (libvips-tools)" : "failed");
    } else {
        const double a = median(anchor);
        std::printf("anchor: vipsthumbnail --size 128x128 over the same files: %8.0f ms\n", a);
        std::printf("ratio whole grid / anchor: %.2f   (below 1: the grid is ahead)\n", median(all) / a);
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
