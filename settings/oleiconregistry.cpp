#include "settings/oleiconregistry.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/inifile.h"
#include "base/programfiles.h"
#include "base/uiport.h"
#include "formats/iconimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>

QStringList OleIconExtList;

int OLEImageNo(const QString &upperExt)
{
    const qsizetype row = OleIconExtList.indexOf(upperExt);
    return row < 0 ? 4 : int(row) + 10;
}

namespace OleIconRegistry {

namespace {

const QString kSection = QStringLiteral("OLEIcon");

// A damaged "Count" must not send the loader through millions of missing files.
constexpr int MaxEntries = 4096;

QString iconFileName(int k, const char *suffix)
{
    return QStringLiteral("ExImage%1.%2").arg(k).arg(QLatin1String(suffix));
}

// The highest k for which the section has an "Ext"k or "Exp"k key (at most MaxEntries).
int lastEntryNamed(const IniFile &ini)
{
    return qMin(qMax(ini.highestNumberedKey(kSection, QStringLiteral("Ext")),
                     ini.highestNumberedKey(kSection, QStringLiteral("Exp"))),
                MaxEntries);
}

} // namespace

QString commaText(const QString &comment)
{
    if (comment.isEmpty())
        return QStringLiteral("\"\"");
    // A comment enclosed in single quotes is quoted too: reading the file takes one
    // enclosing pair of either kind off, and would take the comment's own.
    bool quote = comment.size() >= 2 && comment.front() == u'\'' && comment.back() == u'\'';
    for (const QChar c : comment)
        if (c.unicode() <= 0x20 || c == u',' || c == u'"')
            quote = true;
    if (!quote)
        return comment;
    QString inner = comment;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString fromCommaText(const QString &value)
{
    QString out = value;
    out.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}

ResFiles::ResFiles() = default;

QString ResFiles::find(const QString &name) const
{
    const QString path = ProgramFiles::readPath(QStringLiteral("Res/") + name);
    if (QFileInfo(path).isFile())
        return path;
    // Each folder is listed once, however many names are looked for in it.
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    auto listed = m_byFoldedName.constFind(folder);
    if (listed == m_byFoldedName.cend()) {
        QHash<QString, QString> byFolded;
        // The listing is sorted; of names that differ only in case the first is taken.
        for (const QString &entry : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString folded = entry.toCaseFolded();
            if (!byFolded.contains(folded))
                byFolded.insert(folded, entry);
        }
        listed = m_byFoldedName.insert(folder, byFolded);
    }
    const QString entry = listed->value(name.toCaseFolded());
    return entry.isEmpty() ? QString() : info.dir().filePath(entry);
}

QString findResFile(const QString &name)
{
    return ResFiles().find(name);
}

QImage iconOf(int k, const ResFiles &res)
{
    for (const QString &name : {iconFileName(k, "ico"), QStringLiteral("NULL.ico")}) {
        const QString path = res.find(name);
        if (path.isEmpty())
            continue;
        const DiskFile::ReadResult r = DiskFile::read(path);
        const QImage image = r.ok ? IconImage::fromIconFile(r.bytes) : QImage();
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage iconOf(int k)
{
    return iconOf(k, ResFiles());
}

QList<OleIconEntry> load()
{
    QList<OleIconEntry> entries;
    const QString path = ProgramFiles::readPath(QLatin1String(FileName));
    if (!QFileInfo(path).isFile())
        return entries;
    const IniFile ini(path);
    const ResFiles res;
    // Entries past the last one the file names are not made up: a damaged "Count" would
    // otherwise fill the page with thousands of empty rows, each looked for on the disk.
    const int count = qMin(ini.readInteger(kSection, QStringLiteral("Count"), -1), lastEntryNamed(ini));
    for (int k = 1; k <= count; ++k) {
        OleIconEntry e;
        e.ext = ini.readString(kSection, QStringLiteral("Ext%1").arg(k));
        e.comment = fromCommaText(ini.readString(kSection, QStringLiteral("Exp%1").arg(k)));
        e.icon = iconOf(k, res);
        entries.append(e);
    }
    return entries;
}

bool save(const QList<OleIconEntry> &entries, QString *error)
{
    const QString iniPath = ProgramFiles::writePath(QLatin1String(FileName));
    const QDir res = QFileInfo(iniPath).dir();
    auto fail = [&](const QStringList &staged, const QString &why) {
        for (const QString &s : staged)
            QFile::remove(s);
        if (error)
            *error = why;
        return false;
    };

    QDir().mkpath(res.path());
    const Beneath::Unconfined programFiles; // the program's own files, not a node's

    // 1. The new icons beside the old ones, under names no reader looks at.
    QStringList staged;
    QList<int> stagedNumbers;
    for (int k = 1; k <= entries.size(); ++k) {
        const QByteArray bytes = IconImage::toIconFile(entries.at(k - 1).icon);
        if (bytes.isEmpty())
            continue; // no picture: the entry shows the placeholder, as it did
        const QString temp = res.filePath(QStringLiteral(".~") + iconFileName(k, "Ico"));
        QString why;
        if (!DiskFile::writeAtomic(temp, bytes, &why))
            return fail(staged, why);
        staged.append(temp);
        stagedNumbers.append(k);
    }

    // 2. The registry file: the point from which the new registry counts.
    IniFile ini(iniPath);
    QString why;
    bool ok = ini.writeInteger(kSection, QStringLiteral("Count"), int(entries.size()), &why);
    for (int k = 1; ok && k <= entries.size(); ++k) {
        const OleIconEntry &e = entries.at(k - 1);
        ok = ini.writeString(kSection, QStringLiteral("Ext%1").arg(k), e.ext.toUpper(), &why)
             && ini.writeStored(kSection, QStringLiteral("Exp%1").arg(k), commaText(e.comment), &why);
    }
    if (!ok)
        return fail(staged, iniPath + QStringLiteral(" に書き込めません: ") + why);
    if (!ini.save(&why))
        return fail(staged, why);

    // 3. The renumbered icons take their names, each replacing its old file whole; only
    //    then do the icon files the registry no longer names go. Stopped at any point, no
    //    entry that has a picture is left without one.
    const QStringList old = res.entryList({QStringLiteral("ExImage*.*")}, QDir::Files | QDir::Hidden | QDir::System);
    if (old.isEmpty())
        ui().showMessage(QStringLiteral("削除ファイルなし"));
    QStringList problems;
    QStringList current;
    for (int i = 0; i < staged.size(); ++i) {
        const QString target = res.filePath(iconFileName(stagedNumbers.at(i), "Ico"));
        if (std::rename(QFile::encodeName(staged.at(i)).constData(), QFile::encodeName(target).constData()) == 0) {
            current.append(QFileInfo(target).fileName());
        } else {
            QFile::remove(staged.at(i));
            problems.append(target + QStringLiteral(" を書き込めません。"));
        }
    }
    DiskFile::flushFolder(res.path());
    // The files the registry now names, by identity: on a file system that ignores case,
    // "ExImage1.ico" may be the new "ExImage1.Ico" under another spelling.
    auto identity = [&](const QString &name) -> std::optional<std::pair<dev_t, ino_t>> {
        struct stat st;
        if (::stat(QFile::encodeName(res.filePath(name)).constData(), &st) != 0)
            return std::nullopt;
        return std::pair(st.st_dev, st.st_ino);
    };
    std::set<std::pair<dev_t, ino_t>> named;
    for (const QString &name : std::as_const(current))
        if (const auto id = identity(name))
            named.insert(*id);
    for (const QString &name : old) {
        const auto id = identity(name);
        if (id && named.count(*id))
            continue;
        if (!QFile::remove(res.filePath(name)))
            problems.append(res.filePath(name) + QStringLiteral(" を削除できません。"));
    }
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(u'\r');
        return false;
    }
    return true;
}

} // namespace OleIconRegistry
