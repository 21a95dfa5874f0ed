/*
 * Keeps the table of sub-commands and the output helpers they all share. cliCommands and
 * findCliCommand hand out entries of that one static table, so help, the manual page and the
 * completion list the commands in the same order. cliOut, cliOutLines and cliErr all end in
 * printLine, which writes UTF-8 and a newline but never flushes. That is why cliErr flushes
 * standard output first, and why the commands flush it before they return. Whether control
 * characters are masked depends only on whether the stream was a terminal the first time
 * isTerminal was asked.
 */
#include "app/cli/clicommands.h"

#include "base/diskfile.h"

#include <QFileInfo>

#include <array>
#include <cstdio>
#include <unistd.h>

namespace {

// Table order is the order in which help, the synopsis and the completion list the commands, and
// findCliCommand takes the first exact match. Only pdf sets drawsText. The last three entries keep
// the defaults: drawsText false and details null.
const std::array kCommands = {
    CliCommand{"list", "list TREE",
               "one line per node: index, level, kind, folder path, name", &cliList, false,
               "The index counts the nodes in tree order from 0. The kind is 0 folder, 1 text memo, 2 rich text, "
               "3 picture, 4 other file, 5 missing (nothing at the node's place). The folder path is the node's "
               "ancestors between backslashes (\\ for a top-level node). Exit 1 when the tree file is missing or "
               "cannot be read whole; the nodes read before the faulty line are still listed."},
    CliCommand{"export", "export TREE OUT [--toc FILE] [--settings INI] [--branch TEXT]",
               "appends the numbered outline with the memo bodies to OUT (Shift-JIS, CR LF)", &cliExport, false,
               "The outline of the whole tree, or with --branch of the branch whose node text is TEXT, is "
               "numbered and indented as the bulk output settings say (the program's BTxtOut.Ini, or the file "
               "INI). With --toc the table of contents is appended to FILE. Exit 1 when the export is refused."},
    CliCommand{"check", "check TREE",
               "one line per mismatch between the tree and the disk: no-file, no-node, case, encoding", &cliCheck,
               false,
               "Nothing is changed. Each line is TAB-separated: \"no-file INDEX FOLDERPATH NAME\" for a node "
               "whose file or folder is missing, \"no-node FOLDERPATH NAME\" for a file or folder below a folder "
               "node that the tree does not name, \"case INDEX FOLDERPATH NAME DISKNAME\" for a node found only "
               "ignoring letter case, \"encoding INDEX FOLDERPATH NAME DISKNAME\" for a node whose entry is on "
               "disk under the Shift-JIS bytes of its name (every byte that is not UTF-8 written as \\xHH); "
               "fix-names renames those two. Exit 0 when all match, 1 when something was listed."},
    CliCommand{"fix-names", "fix-names TREE [--dry-run]",
               "renames the entries check reports as case or encoding to their nodes' names", &cliFixNames, false,
               "Folders are renamed before what they hold, each rename is atomic and never replaces an entry "
               "that is there; a comment side file (.TMEM) follows its file. One TAB-separated line per rename: "
               "\"renamed FOLDERPATH DISKNAME NAME\" (with --dry-run \"would-rename ...\" and nothing is "
               "changed). A rename that cannot be done is named on stderr and the others go on. Exit 0 when "
               "everything was renamed or nothing was to do, 1 when something was left."},
    CliCommand{"pdf", "pdf TREE INDEX OUT.pdf [--settings INI]",
               "the node with that index printed into a PDF file", &cliPdf, true,
               "The node is drawn as the window prints it: a memo or rich text with the header the print settings "
               "ask for (in the program's settings file ORVANE.Ini, or in INI), a picture with its name and comment. "
               "Exit 1 for a node of another kind."},
    CliCommand{"search", "search TREE WORD [--memo] [--rich] [--comment] [--below INDEX]",
               "the search result list: header lines, then one line per hit", &cliSearch, false,
               "Text memos are searched unless other kinds are named; --below INDEX searches the nodes below that "
               "node. Each hit line holds the node's index and kind, the offset and line number of the hit, the "
               "node's name and the line's text, as the window lists them. "
               "Exit 1 when nothing is found."},
    // What the tool offers (cli_help.cpp).
    CliCommand{"help", "help [COMMAND]", "this list, or the usage of one command", &cliHelp},
    CliCommand{"--help", "--help", "this list", &cliHelp},
    CliCommand{"--version", "--version", "the version of orvane-cli", &cliVersion},
};

// Both answers are computed once, on the first call, and kept for the run, so a stream redirected
// later is still judged as it was then. Any stream other than stdout or stderr counts as no
// terminal.
bool isTerminal(FILE *stream)
{
    static const bool out = ::isatty(::fileno(stdout)) == 1;
    static const bool err = ::isatty(::fileno(stderr)) == 1;
    return stream == stdout ? out : stream == stderr ? err : false;
}

// Every Qt Other_Control character becomes "?", newlines included. With keepTabs, tabs are left
// alone. For example, "a\tb\x1b" gives "a\tb?" with keepTabs and "a?b?" without it. On a pipe or
// file the text comes back unchanged.
QString shownOn(const QString &text, FILE *to, bool keepTabs)
{
    if (!isTerminal(to))
        return text;
    QString shown = text;
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control && !(keepTabs && c == u'\t'))
            c = u'?';
    return shown;
}

// Nothing is flushed here; the caller or cliErr orders the two streams.
void printLine(const QString &line, FILE *to)
{
    // A line's tabs are the program's own field separators; the fields are made safe
    // with cliField where a name may hold one.
    const QByteArray utf8 = shownOn(line, to, true).toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), to);
    std::fputc('\n', to);
}

} // namespace

std::span<const CliCommand> cliCommands()
{
    return kCommands;
}

// This is a linear, case-sensitive search. The pointer it returns points into the static table and
// stays valid for the whole run. It is null for an unknown name.
const CliCommand *findCliCommand(const QString &name)
{
    for (const CliCommand &c : kCommands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// A relative argument is resolved against the current working directory. The folder holding the
// tree is taken as its base folder. True is returned even when parsing stopped at a bad line, so
// callers must still check parsed.ok.
bool cliReadTree(const QString &arg, CliTree *tree)
{
    const QFileInfo info(arg);
    tree->path = info.absoluteFilePath();
    tree->folder = info.absolutePath();
    const DiskFile::ReadResult file = DiskFile::read(tree->path);
    if (!file.ok) {
        cliErr(file.error);
        return false;
    }
    tree->parsed = parseTreeFile(file.bytes);
    return true;
}

void cliTreeError(const CliTree &tree)
{
    cliErr(tree.path + QStringLiteral(": ") + tree.parsed.errorMessage());
}

QString cliField(const QString &text)
{
    return shownOn(text, stdout, false);
}

void cliOut(const QString &line)
{
    printLine(line, stdout);
}

// On a terminal the block is split at each "\n" and every piece is masked as cliOut would mask it.
// For example, "a\nb\n" prints "a" and "b", and the final newline adds no empty line. A pipe gets
// the bytes as they are.
void cliOutLines(const QByteArray &utf8Lines)
{
    if (!isTerminal(stdout)) {
        std::fwrite(utf8Lines.constData(), 1, size_t(utf8Lines.size()), stdout);
        return;
    }
    for (qsizetype from = 0; from < utf8Lines.size();) {
        qsizetype end = utf8Lines.indexOf('\n', from);
        if (end < 0)
            end = utf8Lines.size();
        printLine(QString::fromUtf8(utf8Lines.constData() + from, end - from), stdout);
        from = end + 1;
    }
}

// Flushing first keeps the buffered stdout lines ahead of this message when both streams go to the
// same place.
void cliErr(const QString &line)
{
    std::fflush(stdout);
    printLine(line, stderr);
}

int cliUsage(const CliCommand &command)
{
    cliErr(QStringLiteral("usage: orvane-cli ") + QLatin1String(command.usage));
    return 2;
}

// An unknown name returns 2 without printing any usage.
int cliUsage(const char *name)
{
    const CliCommand *c = findCliCommand(QLatin1String(name));
    return c ? cliUsage(*c) : 2;
}
