#include "app/cli/clicommands.h"

#include "base/diskfile.h"

#include <QFileInfo>

#include <array>
#include <cstdio>
#include <unistd.h>

namespace {

const std::array kCommands = {
    CliCommand{"list", "list TREE",
               "one line per node: index, level, kind, folder path, name", &cliList},
    CliCommand{"export", "export TREE OUT [--toc FILE] [--settings INI] [--branch TEXT]",
               "appends the numbered outline with the memo bodies to OUT (Shift-JIS, CR LF)", &cliExport},
    CliCommand{"check", "check TREE",
               "one line per mismatch between the tree and the disk: no-file, no-node", &cliCheck},
    CliCommand{"pdf", "pdf TREE INDEX OUT.pdf [--settings INI]",
               "the node with that index printed into a PDF file", &cliPdf, true},
    CliCommand{"search", "search TREE WORD [--memo] [--rich] [--comment] [--below INDEX]",
               "the search result list: header lines, then one line per hit", &cliSearch},
    // What the tool offers (cli_help.cpp).
    CliCommand{"help", "help [COMMAND]", "this list, or the usage of one command", &cliHelp},
    CliCommand{"--help", "--help", "this list", &cliHelp},
    CliCommand{"--version", "--version", "the version of orvane-cli", &cliVersion},
};

bool isTerminal(FILE *stream)
{
    static const bool out = ::isatty(::fileno(stdout)) == 1;
    static const bool err = ::isatty(::fileno(stderr)) == 1;
    return stream == stdout ? out : stream == stderr ? err : false;
}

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

const CliCommand *findCliCommand(const QString &name)
{
    for (const CliCommand &c : kCommands) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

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

int cliUsage(const char *name)
{
    const CliCommand *c = findCliCommand(QLatin1String(name));
    return c ? cliUsage(*c) : 2;
}
