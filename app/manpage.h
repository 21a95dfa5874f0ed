#pragma once
// Manual pages in the man(7) macro language, written from the tables the programs print
// their help from, so that "man orvane-cli" and "orvane-cli --help" never disagree.
// Text given here is plain: the writer escapes what roff would read as a request or an
// escape, and marks up command lines the way manual pages do (names and options bold,
// the placeholders a user replaces in italics).

#include <QString>
#include <QStringList>

class ManPageWriter
{
public:
    // The title line: the page's name ("orvane-cli"), its section, the date of the
    // release ("2026-12-13"), the source ("orvane 1.0.0") and the manual's title.
    ManPageWriter(const QString &name, int section, const QString &date, const QString &source,
                  const QString &manual = QStringLiteral("User Commands"));

    // The NAME section: "name \- summary", which whatis and apropos index.
    void nameSection(const QString &summary);
    void section(const QString &title);
    void subsection(const QString &title);
    void paragraph(const QString &text);
    // A command line of the SYNOPSIS: a line of its own, marked up.
    void synopsis(const QString &usage);
    // A tagged paragraph: the marked-up usage, then the text indented below it.
    void item(const QString &usage, const QString &text);
    // A tagged paragraph with a plain tag (a file name, a value).
    void plainItem(const QString &tag, const QString &text);
    // Lines shown as they are, in a fixed font (examples).
    void example(const QStringList &lines);
    // The SEE ALSO section: other pages as "name(section)".
    void seeAlso(const QStringList &pages);

    QString text() const { return m_text; }

    // A help line's phrase ("the version of orvane") as a sentence of a page.
    static QString sentence(const QString &phrase);
    // The text escaped for roff: backslashes, minus signs, and a leading "." or "'".
    static QString escape(const QString &plain);
    // A usage line marked up: words that start with "-" and lower-case words (command
    // names) bold, upper-case placeholders ("TREE", "OUT.pdf") italic, the rest plain.
    static QString usageMarkup(const QString &usage);

private:
    void line(const QString &roff);
    QString m_name;
    QString m_text;
};
