// Printing reaches a real print system. A private CUPS scheduler runs on a temporary
// configuration, spool and socket, with a queue of the cups-pdf backend as its default
// printer (the backend's own settings bound over its system file for the scheduler
// alone, in a mount namespace of its own, so nothing outside the test folder changes);
// a memo is printed through "印刷(&P)" with the application's own printer port, as a
// user prints on a desktop, and the PDF the queue wrote is read back and compared with
// the same report written straight into a PDF.

#include "app/ui/qtuiport.h"
#include "base/globals.h"
#include "support/pdftext.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kSystemBackendSettings = QStringLiteral("/etc/cups/cups-pdf.conf");
const QString kQueue = QStringLiteral("OrvaneTestPDF");

struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A PDF's first page as ink at 100 dots per inch: set where anything is drawn.
QImage inkOf(const QString &pdf, const QString &scratch)
{
    const Ran r = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                                   QStringLiteral("-singlefile"), pdf, scratch});
    if (r.exitCode != 0)
        return {};
    QImage page(scratch + QStringLiteral(".pgm"));
    QImage ink(page.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            ink.setPixel(x, y, qGray(page.pixel(x, y)) < 200 ? 1 : 0);
    }
    return ink;
}

int inkCount(const QImage &ink)
{
    int n = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x)
            n += ink.pixelIndex(x, y);
    }
    return n;
}

// The ink of `a` with no ink of `b` within one dot (a quarter of a millimetre) of it:
// the two renderers draw the same glyphs a little differently.
int inkMissingFrom(const QImage &a, const QImage &b)
{
    int missing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!a.pixelIndex(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    near = b.rect().contains(p) && b.pixelIndex(p);
                }
            }
            missing += near ? 0 : 1;
        }
    }
    return missing;
}

void write(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

// A CUPS scheduler of the test's own: everything it keeps lives in `dir`, clients reach
// it through the socket only.
class PrintSystem
{
public:
    explicit PrintSystem(const TestDir &dir)
        : m_root(dir.path()), m_socket(dir.file(QStringLiteral("cups.sock"))), outFolder(dir.file(QStringLiteral("out")))
    {
    }
    ~PrintSystem()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Writes the configuration, starts the scheduler, adds the PDF queue as the default
    // printer. "" when all is ready, otherwise what went wrong.
    QString start()
    {
        // The filters run as the user "lp" and must reach the spool below the folder.
        ::chmod(QFile::encodeName(m_root).constData(), 0755);
        for (const char *sub : {"conf", "spool", "cache", "state", "tmp", "log", "out", "pdfspool"})
            QDir().mkpath(m_root + u'/' + QLatin1String(sub));
        // The filters keep their temporary files here, as "lp".
        ::chmod(QFile::encodeName(m_root + QStringLiteral("/tmp")).constData(), 01777);
        const QString conf = m_root + QStringLiteral("/conf");
        write(conf + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket));
        write(conf + QStringLiteral("/cups-files.conf"),
              QStringLiteral("User lp\nGroup lp\nSystemGroup root\nServerRoot %1/conf\nRequestRoot %1/spool\n"
                             "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(m_root));
        // The backend reads its settings from one fixed file; the scheduler sees this
        // one there instead. Every PDF goes to the test's folder.
        write(conf + QStringLiteral("/cups-pdf.conf"),
              QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\nGrp root\n").arg(m_root));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\" -f -c \"$4/cupsd.conf\" -s "
                                      "\"$4/cups-files.conf\""),
                       QStringLiteral("sh"), conf + QStringLiteral("/cups-pdf.conf"), kSystemBackendSettings, kCupsd,
                       conf});
        if (!m_cupsd.waitForStarted(10000))
            return QStringLiteral("unshare did not start: ") + m_cupsd.errorString();
        const bool up = QTest::qWaitFor(
            [&] {
                return m_cupsd.state() == QProcess::NotRunning
                       || run(QStringLiteral("lpstat"), {QStringLiteral("-h"), m_socket, QStringLiteral("-r")})
                              .out.startsWith(QStringLiteral("scheduler is running"));
            },
            30000);
        if (!up || m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("the scheduler did not come up: ") + QString::fromUtf8(m_cupsd.readAll());
        const Ran add = run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), kQueue,
                                                        QStringLiteral("-E"), QStringLiteral("-v"),
                                                        QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kPpd});
        if (add.exitCode != 0)
            return QStringLiteral("lpadmin -p: ") + add.err;
        const Ran def = run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), m_socket, QStringLiteral("-d"), kQueue});
        if (def.exitCode != 0)
            return QStringLiteral("lpadmin -d: ") + def.err;
        return {};
    }

    // Where clients of this process find the scheduler (read by the CUPS library at its
    // first use).
    void becomeServerOfThisProcess() const
    {
        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }

    // The jobs of the queue that have ended, as lpstat lists them.
    QString completedJobs() const
    {
        return run(QStringLiteral("lpstat"), {QStringLiteral("-h"), m_socket, QStringLiteral("-W"),
                                              QStringLiteral("completed"), QStringLiteral("-o"), kQueue})
            .out;
    }
    QString log() const
    {
        QFile f(m_root + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString m_root;
    QString m_socket;
    QProcess m_cupsd;

public:
    const QString outFolder;
};

} // namespace

TEST(CupsPrinting, MemoPrintedOnTheDefaultPrinterComesOutOfTheQueue)
{
    for (const QString &needed : {kCupsd, kBackend, kPpd}) {
        if (!QFileInfo::exists(needed))
            GTEST_SKIP() << needed.toStdString()
                         << " is missing: CUPS or its cups-pdf backend is not installed (Debian packages "
                            "cups-daemon and printer-driver-cups-pdf, which ./build.sh installs)";
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "the cups-pdf backend only runs for a scheduler started by the superuser";

    TestDir spool;
    PrintSystem cups(spool);
    const QString failed = cups.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << cups.log().toStdString();
    cups.becomeServerOfThisProcess();

    WindowFixture fx(QStringLiteral("メモ.txt\r\n"));
    fx.dir.createSjisFile(QStringLiteral("docs/メモ.txt"), QStringLiteral("保存済み"));
    fx.click(0);
    fx.w().Memo1->setPlainText(QStringLiteral("印刷の確かめ\nprinted through CUPS 4711"));
    // The application's own port: the printer it finds is the one the user would get.
    // A window that comes up instead (the print dialog offered when there is no printer,
    // an error box) fails the test and is closed.
    QtUiPort port(fx.window.get());
    setUiPort(&port);
    QStringList unexpected;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            unexpected.append(w->windowTitle());
            w->close();
        }
    });
    watch.start();
    fx.w().MenuNP->trigger();
    watch.stop();
    setUiPort(&fx.ui);
    EXPECT_TRUE(unexpected.isEmpty()) << "windows came up: " << unexpected.join(u", ").toStdString();
    // What was printed is what the memo showed, and the file has it too.
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/メモ.txt")), sjis(QStringLiteral("印刷の確かめ\r\nprinted through CUPS 4711")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs().contains(kQueue); }, 30000))
        << "the job did not complete\n" << cups.log().toStdString();
    const QStringList pdfs = QDir(cups.outFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << cups.log().toStdString();
    const QString pdf = cups.outFolder + u'/' + pdfs.first();
    EXPECT_EQ(PdfText::pageCount(pdf), 1);

    // The print system turns the page into PostScript and back, and its PDF keeps the
    // glyphs but not which characters they are: the page is compared as ink with the
    // same report written straight into a PDF, as orvane-cli pdf writes it.
    fx.ui.printPdfPath = fx.dir.file(QStringLiteral("direct.pdf"));
    fx.w().MenuNP->trigger();
    ASSERT_EQ(PdfText::pageCount(fx.ui.printPdfPath), 1);
    ASSERT_TRUE(PdfText::text(fx.ui.printPdfPath).contains(QStringLiteral("印刷の確かめ")));
    const QImage printed = inkOf(pdf, fx.dir.file(QStringLiteral("printed")));
    const QImage direct = inkOf(fx.ui.printPdfPath, fx.dir.file(QStringLiteral("direct")));
    ASSERT_FALSE(printed.isNull());
    EXPECT_EQ(printed.size(), direct.size()) << "not the A4 page of the report";
    const int ink = inkCount(direct);
    EXPECT_GT(ink, 100) << "the report drew nothing";
    EXPECT_LT(inkMissingFrom(direct, printed), ink / 50) << "text of the report missing on the printed page";
    EXPECT_LT(inkMissingFrom(printed, direct), ink / 50) << "the printed page holds what the report did not draw";
}
