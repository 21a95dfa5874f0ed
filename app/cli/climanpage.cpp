// The manual page orvane-cli(1), made from the command table: every registered command
// with its usage, summary and details, so the page lists what the tool offers.

#include "app/cli/clicommands.h"
#include "app/manpage.h"

QString cliManPage(const QString &date)
{
    // The version text is fixed when the tool is built, from the ORVANE_VERSION macro.
    ManPageWriter page(QStringLiteral("orvane-cli"), 1, date, QStringLiteral("orvane " ORVANE_VERSION));
    page.nameSection(QStringLiteral("read Orvane tree files from the command line"));

    page.section(QStringLiteral("Synopsis"));
    page.synopsis(QStringLiteral("orvane-cli COMMAND [ARGUMENTS]"));
    // One synopsis line is written for each command in table order, after the general form above.
    for (const CliCommand &c : cliCommands())
        page.synopsis(QStringLiteral("orvane-cli ") + QLatin1String(c.usage));

    page.section(QStringLiteral("Description"));
    page.paragraph(QStringLiteral(
        "orvane-cli reads the tree files of orvane(1) with the same engine as the window: the tree file "
        "(\".Orvan\") lists one node a line, and every node is a file or folder below the folder that holds the "
        "tree file. TREE is always the path of a tree file."));
    page.paragraph(QStringLiteral(
        "Output goes to standard output as UTF-8, one line each, with TAB between fields; messages go to "
        "standard error. Files the tool writes (the export) are Shift-JIS with CR LF line ends, as the window "
        "writes them."));

    page.section(QStringLiteral("Commands"));
    for (const CliCommand &c : cliCommands()) {
        // The summary is made into a sentence. When details are present they follow it, decoded as
        // UTF-8, while the usage and summary are read as Latin-1.
        QString text = ManPageWriter::sentence(QLatin1String(c.summary));
        if (c.details)
            text += u' ' + QString::fromUtf8(c.details);
        page.item(QLatin1String(c.usage), text);
    }

    page.section(QStringLiteral("Exit status"));
    page.plainItem(QStringLiteral("0"), QStringLiteral("Success."));
    page.plainItem(QStringLiteral("1"), QStringLiteral("Found nothing, or refused (the reason on standard error)."));
    page.plainItem(QStringLiteral("2"), QStringLiteral("Bad usage, or input that cannot be read."));

    page.section(QStringLiteral("Examples"));
    page.example({QStringLiteral("orvane-cli list ~/Documents/notes/Notes.Orvan"),
                  QStringLiteral("orvane-cli search ~/Documents/notes/Notes.Orvan 庭 --memo --comment"),
                  QStringLiteral("orvane-cli export ~/Documents/notes/Notes.Orvan ~/report.txt --toc ~/contents.txt"),
                  QStringLiteral("orvane-cli pdf ~/Documents/notes/Notes.Orvan 1 ~/april.pdf")});

    page.seeAlso({QStringLiteral("orvane(1)")});
    return page.text();
}
