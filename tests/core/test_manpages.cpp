// The manual pages the build writes from the programs' own tables: man renders them
// without a warning, orvane-cli(1) documents every command "orvane-cli --help" lists
// (with its usage as written there) and orvane(1) every option of "orvane --help"; and
// the writer keeps roff from reading user text as requests.

#include "app/manpage.h"
#include "support/clirun.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

const QString kDocs = QStringLiteral(ORVANE_BINARY_DIR "/packaging/docs/");

struct Rendered {
    int exitCode = -1;
    QString text;
    QString warnings;
};

// The page as man shows it on an 80-column terminal, with groff's warnings on.
Rendered render(const QString &page)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("MANPAGER"));
    env.remove(QStringLiteral("PAGER"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                    QStringLiteral("-P"), QStringLiteral("cat"), QStringLiteral("-l"), page});
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The usage lines a help overview lists, each after two spaces and before the two
// spaces of its summary.
QStringList listedUsages(const QString &help)
{
    QStringList usages;
    static const QRegularExpression line(QStringLiteral("^  (\\S.*?)  +\\S"));
    for (const QString &l : help.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            usages.append(m.captured(1).trimmed());
    }
    return usages;
}

// Rendered text joined into one line, so a usage broken across lines is found too.
QString flattened(const QString &text)
{
    return text.simplified();
}

} // namespace

TEST(ManPages, RenderWithoutWarningsAndCompressedCopiesMatch)
{
    for (const char *name : {"orvane.1", "orvane-cli.1"}) {
        const Rendered plain = render(kDocs + QLatin1String(name));
        EXPECT_EQ(plain.exitCode, 0) << name;
        EXPECT_TRUE(plain.warnings.isEmpty()) << name << ": " << plain.warnings.toStdString();
        EXPECT_TRUE(plain.text.contains(QStringLiteral("NAME"))) << name;
        // The installed, compressed copy is the same page.
        EXPECT_EQ(render(kDocs + QLatin1String(name) + QStringLiteral(".gz")).text, plain.text) << name;
    }
}

TEST(ManPages, CliPageDocumentsEveryCommandOfTheHelp)
{
    const CliRun help = runCli({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QStringList usages = listedUsages(help.out);
    ASSERT_GE(usages.size(), 8) << help.out.toStdString();
    const Rendered page = render(kDocs + QStringLiteral("orvane-cli.1"));
    const QString text = flattened(page.text);
    // Options are shown with the plain minus sign, so a user can copy them.
    for (const QString &usage : usages)
        EXPECT_TRUE(text.contains(usage)) << "missing from orvane-cli(1): " << usage.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("orvane-cli - read Orvane tree files from the command line")));
    EXPECT_TRUE(text.contains(QStringLiteral("EXIT STATUS")));
}

TEST(ManPages, ProgramPageDocumentsEveryOptionOfTheHelp)
{
    const CliRun help = runCli({QStringLiteral("--help")}, QStringLiteral(ORVANE_BINARY_DIR "/orvane"));
    ASSERT_EQ(help.exitCode, 0);
    const QStringList options = listedUsages(help.out);
    ASSERT_EQ(options, (QStringList{QStringLiteral("--help"), QStringLiteral("--version")})) << help.out.toStdString();
    const QString text = flattened(render(kDocs + QStringLiteral("orvane.1")).text);
    EXPECT_TRUE(text.contains(QStringLiteral("orvane [TREE]")));
    for (const QString &option : options)
        EXPECT_TRUE(text.contains(QStringLiteral("orvane ") + option)) << option.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-h, --help")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEE ALSO orvane-cli(1)")));
}

// Text that roff would read as a request, an escape or a hyphen stays the user's text.
TEST(ManPages, WriterEscapesWhatRoffWouldRead)
{
    struct Case {
        const char *plain;
        const char *roff;
    };
    const Case cases[] = {
        {"a\\b", "a\\eb"},
        {"--toc", "\\-\\-toc"},
        {".Orvan files", "\\&.Orvan files"},
        {"'quoted' first", "\\&'quoted' first"},
        {"two\n.lines", "two\n\\&.lines"},
        {"日本語", "日本語"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ManPageWriter::escape(QString::fromUtf8(c.plain)), QString::fromUtf8(c.roff)) << c.plain;

    EXPECT_EQ(ManPageWriter::usageMarkup(QStringLiteral("pdf TREE INDEX OUT.pdf [--settings INI]")),
              QStringLiteral("\\fBpdf\\fR \\fITREE\\fR \\fIINDEX\\fR \\fIOUT.pdf\\fR [\\fB\\-\\-settings\\fR\\~\\fIINI\\fR]"));
}
