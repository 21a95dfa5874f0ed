/*
 * Reads and writes the bulk export settings in the "OUTLINE" section of an INI file through
 * IniFile. Both load and save open the file at readPath, change keys in memory, and pass the
 * result to store. store writes to writePath only when something changed, and the copy it writes
 * keeps every line it did not touch. load repairs missing or out-of-range keys as it reads them,
 * and that repair is what makes it write. save writes every key and collects the ones the file
 * refused.
 */
#include "export/bulkexportsettings.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/inifile.h"

#include <QFileInfo>

#include <algorithm>

namespace BTxtOutIni {

namespace {

const QString kSection = QLatin1String(Section);

// Level 3 gives "OUTLINE3"; both callers pass levels 1..5.
QString outlineKey(int level)
{
    return QStringLiteral("OUTLINE") + QString::number(level);
}

// Writes what the INI holds now to `writePath`, unless nothing changed.
bool store(IniFile &ini, const QString &writePath, QString *error)
{
    // If every key was valid when the file was opened, nothing changed, so nothing is written and
    // no file is made at writePath.
    if (!ini.isModified())
        return true;
    const Beneath::Unconfined programFile; // the program's own file, not a node's
    // For the same file the INI is saved in place; the unread-file check below only guards a copy
    // written elsewhere.
    if (writePath == ini.path())
        return ini.save(error);
    // A file that is there but could not be read would lose every other line.
    if (!ini.loaded() && QFileInfo::exists(ini.path())) {
        if (error)
            *error = QStringLiteral("ファイル %1 を読めないため、設定を書き込みません。").arg(ini.path());
        return false;
    }
    // ini.bytes() holds the file as read plus the changes, so the copy at writePath carries keys
    // this code never names.
    return DiskFile::writeAtomic(writePath, ini.bytes(), error);
}

} // namespace

BulkExportSettings load(const QString &readPath, const QString &writePath, QString *error)
{
    IniFile ini(readPath);
    BulkExportSettings s;

    // Keys whose missing, zero or empty value is replaced and written back.
    s.outlin = ini.readInteger(kSection, QStringLiteral("OUTLIN"), 0);
    // Example: OUTLIN=7, or a missing key read as 0, becomes preset 2 and is written back.
    if (s.outlin < 1 || s.outlin > 5) {
        s.outlin = 2;
        ini.writeInteger(kSection, QStringLiteral("OUTLIN"), s.outlin);
    }
    for (int level = 1; level <= 5; ++level) {
        int &style = s.outline[size_t(level - 1)];
        style = ini.readInteger(kSection, outlineKey(level), 0);
        // Each level's default is its own number: a missing or 0 OUTLINE3 becomes style 3. save
        // writes 0 here unless the preset is 5, so the next load restores 1..5 and writes them
        // back.
        if (style < 1 || style > 13) {
            style = level;
            ini.writeInteger(kSection, outlineKey(level), style);
        }
    }
    // Only 1 is kept; 2, -1 or a missing key all read as 0.
    s.outEdit6 = ini.readInteger(kSection, QStringLiteral("OUTEDIT6"), 0) == 1 ? 1 : 0;
    s.kugiSw = ini.readBool(kSection, QStringLiteral("KUGISW"), false);
    s.kugiri = ini.readString(kSection, QStringLiteral("KUGIRI"));
    if (s.kugiri.isEmpty()) {
        s.kugiri = QStringLiteral("．");
        ini.writeString(kSection, QStringLiteral("KUGIRI"), s.kugiri);
    }
    s.indSw = ini.readBool(kSection, QStringLiteral("INDSW"), false);
    s.indent = ini.readString(kSection, QStringLiteral("INDENT"));
    if (s.indent.isEmpty()) {
        s.indent = QStringLiteral("TAB");
        ini.writeString(kSection, QStringLiteral("INDENT"), s.indent);
    }
    // Clamped but not written back: INDMAX=0 reads as 1, and the file keeps 0 until the next save.
    s.indMax = std::clamp(ini.readInteger(kSection, QStringLiteral("INDMAX"), 5), 1, 20);
    s.indAddSw = ini.readBool(kSection, QStringLiteral("INDADDSW"), false);
    s.page = ini.readBool(kSection, QStringLiteral("PAGE"), false);
    s.pageL = std::clamp(ini.readInteger(kSection, QStringLiteral("PAGEL"), 0), 0, 100);
    s.mokuji = ini.readBool(kSection, QStringLiteral("MOKUJI"), false);
    // Separators past the last "SEPA"n key the file holds are not made up: a damaged count
    // would otherwise be read, and saved again, as that many empty lines.
    const int sepaCount = qMin(ini.readInteger(kSection, QStringLiteral("SEPA0"), 0),
                               ini.highestNumberedKey(kSection, QStringLiteral("SEPA")));
    // Example: SEPA0=1000 with only SEPA1..SEPA3 present reads 3 lines; a missing SEPA0 reads
    // none, whatever SEPA keys exist.
    for (int i = 1; i <= sepaCount; ++i)
        s.sepa.append(ini.readString(kSection, QStringLiteral("SEPA") + QString::number(i)));

    // The result of store is dropped: a failed write only fills *error, and the settings read are
    // returned all the same.
    if (!writePath.isEmpty())
        store(ini, writePath, error);
    return s;
}

bool save(const QString &readPath, const QString &writePath, const BulkExportSettings &s, QString *error,
          QList<Unwritten> *unwritten)
{
    // Starts from the file as read, so keys outside this list, and refused keys, keep their old
    // text.
    IniFile ini(readPath);
    QList<Unwritten> left;
    // Each refused key goes into left with the reason IniFile gave, and writing goes on with the
    // next key.
    auto check = [&](const QString &key, bool written, const QString &why) {
        if (!written)
            left.append({key, why});
    };
    auto putInt = [&](const QString &key, int value) {
        QString why;
        check(key, ini.writeInteger(kSection, key, value, &why), why);
    };
    auto putBool = [&](const QString &key, bool value) {
        QString why;
        check(key, ini.writeBool(kSection, key, value, &why), why);
    };
    auto putString = [&](const QString &key, const QString &value) {
        QString why;
        check(key, ini.writeString(kSection, key, value, &why), why);
    };
    putInt(QStringLiteral("OUTLIN"), s.outlin);
    for (int level = 1; level <= 5; ++level)
        putInt(outlineKey(level), s.outlin == 5 ? s.outline[size_t(level - 1)] : 0);
    putInt(QStringLiteral("OUTEDIT6"), s.outEdit6);
    putBool(QStringLiteral("KUGISW"), s.kugiSw);
    putString(QStringLiteral("KUGIRI"), s.kugiri);
    putBool(QStringLiteral("INDSW"), s.indSw);
    putString(QStringLiteral("INDENT"), s.indent);
    putInt(QStringLiteral("INDMAX"), s.indMax);
    putBool(QStringLiteral("INDADDSW"), s.indAddSw);
    putBool(QStringLiteral("PAGE"), s.page);
    putInt(QStringLiteral("PAGEL"), s.pageL);
    putBool(QStringLiteral("MOKUJI"), s.mokuji);
    // A shorter list leaves the higher SEPA keys of an earlier save in the file; load reads only
    // up to SEPA0, which is written last below.
    for (int i = 0; i < s.sepa.size(); ++i)
        putString(QStringLiteral("SEPA") + QString::number(i + 1), s.sepa.at(i));
    putInt(QStringLiteral("SEPA0"), int(s.sepa.size()));
    // The refused keys are handed back even when store fails next.
    if (unwritten)
        *unwritten = left;
    // A write failure returns store's message; the reasons for refused keys are joined into *error
    // only when the file was written.
    if (!store(ini, writePath, error))
        return false;
    if (!left.isEmpty()) {
        if (error) {
            QStringList whys;
            for (const Unwritten &u : left)
                whys.append(u.why);
            *error = whys.join(u'\r');
        }
        return false;
    }
    return true;
}

} // namespace BTxtOutIni
