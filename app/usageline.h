#pragma once
// A usage line read back into its parts, for what is made from the command tables
// besides the help: the manual pages and the shell completion. Usage lines follow one
// form: the command's name, then its arguments in capitals in the order they
// are given ("TREE", "OUT.pdf"), optional ones in brackets ("[COMMAND]"), and options in
// brackets, each with the placeholder of its value if it takes one ("[--toc FILE]",
// "[--memo]").

#include <QList>
#include <QString>
#include <QStringList>

struct UsageLine {
    struct Option {
        QString name;     // "--toc"
        QString argument; // "FILE"; empty for a switch
    };
    QString command;
    QStringList arguments; // in order, the optional ones too
    QList<Option> options;
    // Words the form above does not cover, as written; a usage line with any cannot be
    // completed or documented faithfully.
    QStringList unknown;
};

UsageLine parseUsageLine(const QString &usage);

// A word a user replaces: capitals up to an optional extension ("TREE", "OUT.pdf").
bool isUsagePlaceholder(const QString &word);
