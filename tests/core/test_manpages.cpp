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

// The lines a help overview lists: the usage after two spaces, then after two spaces or
// more its summary.
struct Listed {
    QString usage;
    QString summary;
};
QList<Listed> listedLines(const QString &help)
{
    QList<Listed> listed;
    static const QRegularExpression line(QStringLiteral("^  (\\S.*?)  +(\\S.*)$"));
    for (const QString &l : help.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            listed.append({m.captured(1).trimmed(), m.captured(2).trimmed()});
    }
    return listed;
}

// One section of a rendered page, from its heading to the next heading.
QString section(const QString &rendered, const QString &heading)
{
    const qsizetype start = rendered.indexOf(u'\n' + heading + u'\n');
    if (start < 0)
        return {};
    static const QRegularExpression nextHeading(QStringLiteral("\n[A-Z][A-Z ]+\n"));
    const qsizetype end = rendered.indexOf(nextHeading, start + heading.size() + 2);
    return rendered.mid(start, end < 0 ? -1 : end - start);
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

// Each command the help lists is described under COMMANDS: its usage as the help
// writes it, then its summary.
TEST(ManPages, CliPageDocumentsEveryCommandOfTheHelp)
{
    const CliRun help = runCli({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QList<Listed> listed = listedLines(help.out);
    ASSERT_GE(listed.size(), 8) << help.out.toStdString();
    const Rendered page = render(kDocs + QStringLiteral("orvane-cli.1"));
    const QString commands = flattened(section(page.text, QStringLiteral("COMMANDS")));
    // Options are shown with the plain minus sign, so a user can copy them.
    for (const Listed &l : listed)
        EXPECT_TRUE(commands.contains(l.usage + u' ' + l.summary, Qt::CaseInsensitive))
            << "not under COMMANDS in orvane-cli(1): " << l.usage.toStdString();
    const QString text = flattened(page.text);
    EXPECT_TRUE(text.contains(QStringLiteral("orvane-cli - read Orvane tree files from the command line")));
    EXPECT_TRUE(text.contains(QStringLiteral("EXIT STATUS")));
}

TEST(ManPages, ProgramPageDocumentsEveryOptionOfTheHelp)
{
    const CliRun help = runCli({QStringLiteral("--help")}, QStringLiteral(ORVANE_BINARY_DIR "/orvane"));
    ASSERT_EQ(help.exitCode, 0);
    const QList<Listed> listed = listedLines(help.out);
    ASSERT_EQ(listed.size(), 2) << help.out.toStdString();
    const QString page = render(kDocs + QStringLiteral("orvane.1")).text;
    const QString text = flattened(page);
    const QString options = flattened(section(page, QStringLiteral("OPTIONS")));
    EXPECT_TRUE(text.contains(QStringLiteral("orvane [TREE]")));
    for (const Listed &l : listed) {
        EXPECT_TRUE(text.contains(QStringLiteral("orvane ") + l.usage)) << l.usage.toStdString();
        EXPECT_TRUE(options.contains(l.usage + u' ' + l.summary, Qt::CaseInsensitive)) << l.usage.toStdString();
    }
    EXPECT_TRUE(options.contains(QStringLiteral("-h, --help")));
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
