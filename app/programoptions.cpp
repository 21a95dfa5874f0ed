/*
 * Holds the option table for "orvane" and the texts built from it. find matches a command-line
 * argument against the table, helpText prints it under the usage line and description, and
 * options() hands the same entries to the manual page.
 */
#include "app/programoptions.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Two entries; only "--help" has an alias, and the other keeps the null default.
const std::array kOptions = {
    ProgramOption{"--help", "this text", "-h"},
    ProgramOption{"--version", "the version of orvane"},
};

} // namespace

namespace ProgramOptions {

QString usage()
{
    return QStringLiteral("orvane [TREE]");
}

QStringList description()
{
    return {QStringLiteral("Opens the tree file TREE (\".Orvan\"), or else the tree used last."),
            QStringLiteral("While Orvane runs, a second start only brings the running window forward.")};
}

std::span<const ProgramOption> options()
{
    return kOptions;
}

const ProgramOption *find(const QString &arg)
{
    for (const ProgramOption &o : kOptions) {
        // alias is tested first because it may be null.
        if (arg == QLatin1String(o.name) || (o.alias && arg == QLatin1String(o.alias)))
            return &o;
    }
    return nullptr;
}

QString helpText()
{
    // Names are padded to the longest, "--version" with 9 characters, so "--help" gets 3 extra
    // spaces and the summaries line up.
    qsizetype width = 0;
    for (const ProgramOption &o : kOptions)
        width = std::max(width, qsizetype(std::strlen(o.name)));
    QStringList lines{QStringLiteral("usage: ") + usage()};
    lines += description();
    for (const ProgramOption &o : kOptions)
        lines.append(QStringLiteral("  ") + QString::fromLatin1(o.name).leftJustified(width) + QStringLiteral("  ")
                     + QLatin1String(o.summary));
    lines.append(QStringLiteral("Tree files can also be read from the command line with orvane-cli (orvane-cli --help)."));
    return lines.join(u'\n');
}

QString versionText()
{
    return QStringLiteral("orvane " ORVANE_VERSION);
}

} // namespace ProgramOptions
