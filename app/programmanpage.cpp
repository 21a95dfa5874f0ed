// The manual page orvane(1): the command line from the table "orvane --help" prints,
// and what a user of the installed program needs to know around it.

#include "app/manpage.h"
#include "app/programoptions.h"

namespace ProgramOptions {

// Builds orvane(1) with ManPageWriter, section by section in page order. The caller supplies the
// date, the source field is versionText(), and the manual title is the writer's default. The
// options come from the same table that helpText() prints.
QString manPage(const QString &date)
{
    ManPageWriter page(QStringLiteral("orvane"), 1, date, versionText());
    page.nameSection(QStringLiteral("keep documents in a tree of real files and folders"));

    page.section(QStringLiteral("Synopsis"));
    page.synopsis(usage());
    // One synopsis line for each option, under its long name only, giving "orvane --help" and
    // "orvane --version" after "orvane [TREE]".
    for (const ProgramOption &o : options())
        page.synopsis(QStringLiteral("orvane ") + QLatin1String(o.name));

    page.section(QStringLiteral("Description"));
    // The text is plain: escape changes only backslashes, minus signs and a leading "." or "'", so
    // the quoted ".Orvan" here needs no guard, since it sits mid-line.
    page.paragraph(QStringLiteral(
        "Orvane keeps a person's documents in a tree. Every node of the tree is a real file or folder below the "
        "folder of a plain-text tree file (\".Orvan\"): text memos, rich text, pictures with a comment, and any "
        "other file, shown by its icon and opened in its own program. Adding, renaming, moving and deleting nodes "
        "change the files too; the content of a node, once changed, is written back to its file when another "
        "node is chosen; a node only looked at is never written."));
    // The sentences that helpText() prints one a line, here joined by spaces into one paragraph.
    page.paragraph(description().join(u' '));
    page.paragraph(QStringLiteral(
        "The interface is Japanese. Every text file Orvane reads or writes (the tree file, memos, comments, "
        "settings, exported text) is Shift-JIS (code page 932) with CR LF line ends, so trees made elsewhere "
        "open as they are."));

    page.section(QStringLiteral("Options"));
    // The positional argument is listed by hand, since options() holds only the dashed options.
    page.item(QStringLiteral("TREE"),
              QStringLiteral("The tree file to open. Without it, the tree file used last is opened; at the first "
                             "start, the read-me tree."));
    for (const ProgramOption &o : options()) {
        // An option with an alias is tagged "-h, --help"; the space is outside brackets, so
        // usageMarkup leaves it breakable.
        const QString name = o.alias ? QLatin1String(o.alias) + QStringLiteral(", ") + QLatin1String(o.name)
                                     : QString::fromLatin1(o.name);
        // sentence() turns the help summary "this text" into "This text.".
        page.item(name, ManPageWriter::sentence(QLatin1String(o.summary)));
    }

    page.section(QStringLiteral("Files"));
    page.paragraph(QStringLiteral(
        "Orvane keeps its files beside its executable while that folder can be written (a portable copy). "
        "Installed, the program folder holds the shipped copies and the files Orvane writes go to the user's "
        "folders:"));
    // Paths are tags of plainItem, set in italics without usage markup.
    page.plainItem(QStringLiteral("~/.config/orvane/ORVANE.Ini"),
                   QStringLiteral("The settings: window, fonts, colours, print options, the tree used last."));
    page.plainItem(QStringLiteral("~/.config/orvane/Orvan履歴.Ini"),
                   QStringLiteral("The tree files opened recently, one a line."));
    page.plainItem(QStringLiteral("~/.config/orvane/Res/"),
                   QStringLiteral("The text extensions, the icons of other files and the memo templates, once "
                                  "changed on the settings pages."));
    page.plainItem(QStringLiteral("~/.local/share/orvane/"),
                   QStringLiteral("The user's copy of the read-me tree and the tree opened when no other is "
                                  "known."));
    page.plainItem(QStringLiteral("/usr/lib/orvane/"),
                   QStringLiteral("The program folder of the package: the executables, the shipped \"Res\" folder "
                                  "and the read-me tree."));

    page.section(QStringLiteral("Environment"));
    page.plainItem(QStringLiteral("XDG_CONFIG_HOME, XDG_DATA_HOME"),
                   QStringLiteral("Where the user's configuration and data folders are (by default ~/.config and "
                                  "~/.local/share)."));

    // Becomes a SEE ALSO section reading \fBorvane\-cli\fR(1).
    page.seeAlso({QStringLiteral("orvane-cli(1)")});
    // Returns the roff text built so far, which is the whole page since this is the last call.
    return page.text();
}

} // namespace ProgramOptions
