#pragma once
// What "orvane" accepts on its command line. "orvane --help" prints this table, and the
// manual page orvane(1) is made from it when the program is built, so the two agree.

#include <QString>
#include <QStringList>

#include <span>

struct ProgramOption {
    const char *name;            // "--help"
    const char *summary;         // what it does, one line
    const char *alias = nullptr; // a short form ("-h")
};

namespace ProgramOptions {

// "orvane [TREE]": the program takes one optional argument besides the options.
QString usage();
// What the program does with its argument, one sentence a line.
QStringList description();
std::span<const ProgramOption> options();
// The option this argument names (its name or its alias), or null.
const ProgramOption *find(const QString &arg);

// What "orvane --help" prints and "orvane --version" prints.
QString helpText();
QString versionText();

// The manual page orvane(1), dated with the release date.
QString manPage(const QString &date);

} // namespace ProgramOptions
