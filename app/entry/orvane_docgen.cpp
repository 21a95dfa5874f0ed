// Build tool: writes the manual pages orvane.1 and orvane-cli.1 and the bash completion
// of orvane-cli into a folder, from the same tables the programs print their help from.
// It refuses a command whose usage line the completion and the page cannot read, so a
// new command is registered in a form that reaches everywhere.
//
//   orvane-docgen FOLDER DATE

#include "app/cli/clicommands.h"
#include "app/programoptions.h"
#include "app/usageline.h"
#include "base/diskfile.h"

#include <QString>

#include <cstdio>

namespace {

bool usageLinesReadable()
{
    bool ok = true;
    for (const CliCommand &c : cliCommands()) {
        const UsageLine usage = parseUsageLine(QLatin1String(c.usage));
        if (usage.command != QLatin1String(c.name) || !usage.unknown.isEmpty()) {
            std::fprintf(stderr, "orvane-docgen: the usage \"%s\" of \"%s\" is not in the form NAME ARG [ARG] "
                                 "[--switch] [--option VALUE]\n",
                         c.usage, c.name);
            ok = false;
        }
    }
    return ok;
}

bool write(const QString &path, const QString &text)
{
    QString error;
    if (DiskFile::writeAtomic(path, text.toUtf8(), &error))
        return true;
    std::fprintf(stderr, "orvane-docgen: %s\n", error.toLocal8Bit().constData());
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: orvane-docgen FOLDER DATE\n", stderr);
        return 2;
    }
    if (!usageLinesReadable())
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString date = QString::fromLocal8Bit(argv[2]);
    const bool ok = write(folder + QStringLiteral("/orvane.1"), ProgramOptions::manPage(date))
                    && write(folder + QStringLiteral("/orvane-cli.1"), cliManPage(date))
                    && write(folder + QStringLiteral("/orvane-cli.bash"), cliBashCompletion());
    return ok ? 0 : 1;
}
