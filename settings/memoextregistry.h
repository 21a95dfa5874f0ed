#pragma once
// The text extension registry "Res/MemoFEX.ini": one line per entry, extension "="
// comment, Shift-JIS with CR LF. A node whose upper-case extension equals an entry
// is a text memo.

#include <QString>
#include <QStringList>

// The lines of a registry file as they stand ("TXT=テキスト"); empty if it cannot be read.
QStringList MemoExtReadEntries(const QString &path);

// One line of the file as an entry, read one way by the classifier and the page alike:
// the extension is the text before the first "=", the comment the text after it. A line
// without "=" is an entry with an empty extension (every node without an extension is a
// memo) whose comment is the whole line, so that saving the page keeps its meaning.
struct MemoExtEntry {
    QString ext;
    QString comment;
};
MemoExtEntry MemoExtParse(const QString &line);

// Rebuilds MemoExtList from a registry file: the extension of each line (MemoExtParse),
// duplicates kept, order kept.
void MemoExtLoad(const QString &path);

// The registry file below the program folder.
inline constexpr const char *MemoExtFileName = "Res/MemoFEX.ini";

// Why an extension cannot be registered: an empty one, or one holding "." or "=", which
// the file could not give back as an extension. "" when it can.
QString MemoExtRefusal(const QString &ext);

// Writes the entries ("TXT=テキスト"), one line each with CR LF, replacing the file
// atomically (its folder is made when missing). False with a sentence naming the file
// in *error; the file is then left as it was.
bool MemoExtWriteEntries(const QString &path, const QStringList &entries, QString *error = nullptr);
