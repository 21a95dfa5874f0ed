/*
 * Reads, checks and writes the text-extension registry file. MemoExtLoad reads the file's lines
 * through MemoExtReadEntries, keeps only each line's extension from MemoExtParse in MemoExtList,
 * and then empties WorkList. MemoExtRefusal screens a new extension, and MemoExtWriteEntries
 * writes the lines back joined with CR LF.
 */
#include "settings/memoextregistry.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/globals.h"
#include "base/sjiscodec.h"

#include <QDir>
#include <QFileInfo>

QStringList MemoExtReadEntries(const QString &path)
{
    const DiskFile::ReadResult r = DiskFile::read(path);
    // An unreadable file gives no lines, so MemoExtLoad leaves MemoExtList empty.
    if (!r.ok)
        return {};
    return Sjis::decodeLines(r.bytes);
}

MemoExtEntry MemoExtParse(const QString &line)
{
    // The split is at the first "=": "a=b=c" gives extension "a" and comment "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {QString(), line};
    return {line.left(eq), line.mid(eq + 1)};
}

void MemoExtLoad(const QString &path)
{
    WorkList = MemoExtReadEntries(path);
    MemoExtList.clear();
    for (const QString &line : std::as_const(WorkList))
        MemoExtList.append(MemoExtParse(line).ext);
    WorkList.clear();
}

QString MemoExtRefusal(const QString &ext)
{
    if (ext.isEmpty())
        return QStringLiteral("拡張子を入力して下さい");
    if (ext.contains(u'.') || ext.contains(u'='))
        return QStringLiteral("拡張子に｢.｣と｢=｣は使えません");
    return {};
}

bool MemoExtWriteEntries(const QString &path, const QStringList &entries, QString *error)
{
    QString text;
    // Every line gets CR LF, the last line included.
    for (const QString &line : entries)
        text += line + QStringLiteral("\r\n");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Beneath::Unconfined programFile; // the program's own file, not a node's
    return DiskFile::writeText(path, text, error);
}
