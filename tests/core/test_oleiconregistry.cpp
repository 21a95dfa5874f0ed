// The OLE icon registry file "Res/OLEFEX.ini" with its icon files: loading, comma-text
// comments, renumbering on save, placeholders, and saves that fail without losing the
// registry saved before.

#include "base/globals.h"
#include "base/sjiscodec.h"
#include "formats/iconimage.h"
#include "settings/oleiconregistry.h"
#include "support/foundinputs.h"
#include "support/recordingui.h"
#include "support/testdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A 16 x 16 ARGB32 square in one colour, so a single pixel read back tells which icon it is.
QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Each instance sets up the globals on a new exe folder from makeExeDir. The registry's files then
// live in that folder's Res subfolder.
struct Registry {
    TestDir dir;
    RecordingUi ui;
    Registry()
    {
        GlobalInit(dir.makeExeDir());
    }
    QString res(const QString &name) const { return dir.file(QStringLiteral("exe/Res/") + name); }
    QStringList iconFiles() const
    {
        // Lists only the files matching ExImage*, sorted by name, so tests can compare the exact
        // list of icon files.
        return QDir(dir.file(QStringLiteral("exe/Res"))).entryList({QStringLiteral("ExImage*")}, QDir::Files, QDir::Name);
    }
    // The ini is read back through Sjis::decode, in the same code page the registry writes.
    QString ini() const { return Sjis::decode(dir.read(QStringLiteral("exe/Res/OLEFEX.ini"))); }
};

} // namespace

// The table shows that plain text, including a lone or inner single quote, is stored as it is. A
// comment gains double quotes when it is empty, has a comma, space, tab or double quote, or starts
// with a single quote. Inner double quotes are doubled: say "hi" becomes "say ""hi""".
TEST(OleIconRegistry, CommentsRoundTripInCommaTextForm)
{
    const struct {
        const char *comment;
        const char *stored;
    } cases[] = {
        {"Word", "Word"},
        {"Acrobat 文書", "\"Acrobat 文書\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"", "\"\""},
        {" lead", "\" lead\""},
        {"tab\there", "\"tab\there\""},
        {"表計算", "表計算"},
        {"''", "\"''\""}, // reading takes one pair of single quotes off too
        {"'Word'", "\"'Word'\""},
        {"it's", "it's"},
        {"'", "'"},
    };
    Registry r;
    QList<OleIconEntry> entries;
    for (const auto &c : cases) {
        EXPECT_EQ(OleIconRegistry::commaText(QString::fromUtf8(c.comment)), QString::fromUtf8(c.stored)) << c.comment;
        // Entries are named E0, E1 and so on, with a red channel of 10 times the index (0 to 110),
        // so every reloaded icon can be told apart.
        entries.append(OleIconEntry{QStringLiteral("E%1").arg(entries.size()), QString::fromUtf8(c.comment),
                                    solid(qRgb(10 * int(entries.size()), 0, 0))});
    }
    QString error;
    ASSERT_TRUE(OleIconRegistry::save(entries, &error)) << error.toStdString();
    // Keys count from 1. Exp5 is therefore the fifth case, the empty comment, and Exp3 is the
    // third, "a,b".
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Exp5=\"\"\r\n")));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Exp3=\"a,b\"\r\n")));

    // Loading must give back every comment unchanged, along with its extension and icon colour, in
    // the same order.
    const QList<OleIconEntry> back = OleIconRegistry::load();
    ASSERT_EQ(back.size(), entries.size());
    for (int i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back.at(i).comment, entries.at(i).comment) << i;
        EXPECT_EQ(back.at(i).ext, entries.at(i).ext);
        EXPECT_EQ(back.at(i).icon.pixel(8, 8), entries.at(i).icon.pixel(8, 8)) << i;
    }
}

TEST(OleIconRegistry, SavingAfterDeletingTheMiddleEntryRenumbersKeysAndIconFiles)
{
    Registry r;
    QList<OleIconEntry> entries{{QStringLiteral("PDF"), QStringLiteral("one"), solid(qRgb(255, 0, 0))},
                                {QStringLiteral("DOC"), QStringLiteral("two"), solid(qRgb(0, 255, 0))},
                                {QStringLiteral("xls"), QStringLiteral("three"), solid(qRgb(0, 0, 255))}};
    ASSERT_TRUE(OleIconRegistry::save(entries));
    EXPECT_EQ(r.iconFiles(), (QStringList{"ExImage1.Ico", "ExImage2.Ico", "ExImage3.Ico"}));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Ext3=XLS\r\n"))) << "extensions are written in upper case";

    entries.removeAt(1);
    // After the middle entry is removed, "xls" moves to slot 2. ExImage3.Ico must be gone, and
    // file 2 must now hold the blue icon.
    ASSERT_TRUE(OleIconRegistry::save(entries));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Count=2\r\n")));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Ext2=XLS\r\n")));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Exp2=three\r\n")));
    EXPECT_EQ(r.iconFiles(), (QStringList{"ExImage1.Ico", "ExImage2.Ico"}));
    EXPECT_EQ(OleIconRegistry::iconOf(2).pixel(3, 3), qRgb(0, 0, 255)) << "icon file 2 is the former entry 3";

    const QList<OleIconEntry> back = OleIconRegistry::load();
    ASSERT_EQ(back.size(), 2) << "keys beyond Count are never read";
    EXPECT_EQ(back.at(1).ext, QStringLiteral("XLS"));

    // Saving no entries writes Count=0 and removes every ExImage file.
    ASSERT_TRUE(OleIconRegistry::save({}));
    EXPECT_TRUE(r.ini().contains(QStringLiteral("Count=0\r\n")));
    EXPECT_TRUE(r.iconFiles().isEmpty());
    EXPECT_TRUE(OleIconRegistry::load().isEmpty());
}

TEST(OleIconRegistry, OtherLinesOfTheFileKeepTheirBytes)
{
    Registry r;
    const QByteArray before = sjis(QStringLiteral("; 手で書いた注釈\r\n[OLEIcon]\r\nCount=1\r\nExt1=PDF\r\nExp1=old\r\n"
                                                  "Ext9=STALE\r\n[Other]\r\nkey = 値 \r\n"));
    r.dir.createFile(QStringLiteral("exe/Res/OLEFEX.ini"), before);
    // Only the values of Count, Ext1 and Exp1 change. The hand-written comment, the stale Ext9,
    // the [Other] section and its spaces around "=" must keep their bytes. "new one" is quoted
    // because it has a space.
    ASSERT_TRUE(OleIconRegistry::save({{QStringLiteral("TXT"), QStringLiteral("new one"), solid(qRgb(1, 2, 3))}}));
    EXPECT_EQ(r.dir.read(QStringLiteral("exe/Res/OLEFEX.ini")),
              sjis(QStringLiteral("; 手で書いた注釈\r\n[OLEIcon]\r\nCount=1\r\nExt1=TXT\r\nExp1=\"new one\"\r\n"
                                  "Ext9=STALE\r\n[Other]\r\nkey = 値 \r\n")));
}

TEST(OleIconRegistry, MissingIconsFallBackToThePlaceholderThenToNothing)
{
    Registry r;
    // Count=3, but no icon file exists for entry 2.
    r.dir.createFile(QStringLiteral("exe/Res/OLEFEX.ini"),
                     sjis(QStringLiteral("[OLEIcon]\r\nCount=3\r\nExt1=A\r\nExp1=x\r\nExt2=B\r\nExp2=y\r\nExt3=C\r\nExp3=z\r\n")));
    // Written by hand on Windows in either spelling; names in Res match without regard to case.
    r.dir.createFile(QStringLiteral("exe/Res/EXIMAGE1.ICO"), IconImage::toIconFile(solid(qRgb(255, 0, 0))));
    r.dir.createFile(QStringLiteral("exe/Res/ExImage3.Ico"), IconImage::toIconFile(solid(qRgb(0, 0, 255))));
    const QImage placeholder = IconImage::fromIconFile(r.dir.read(QStringLiteral("exe/Res/NULL.ico")));
    ASSERT_FALSE(placeholder.isNull()) << "NULL.ico is shipped in Res";

    QList<OleIconEntry> entries = OleIconRegistry::load();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0).icon.pixel(8, 8), qRgb(255, 0, 0));
    // A row whose icon file is missing keeps its extension and comment and gets the NULL.ico
    // picture.
    EXPECT_EQ(entries.at(1).icon, placeholder) << "missing icon file: the placeholder";
    EXPECT_EQ(entries.at(1).ext, QStringLiteral("B"));
    EXPECT_EQ(entries.at(1).comment, QStringLiteral("y"));
    EXPECT_EQ(entries.at(2).icon.pixel(8, 8), qRgb(0, 0, 255));

    // Neither the icon file nor the placeholder can be read: no picture, the row stays.
    QFile::remove(r.res(QStringLiteral("NULL.ico")));
    // With NULL.ico removed and icon 3 overwritten with junk, rows 2 and 3 load with null icons
    // but are not dropped.
    r.dir.createFile(QStringLiteral("exe/Res/ExImage3.Ico"), "damaged");
    entries = OleIconRegistry::load();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries.at(1).icon.isNull());
    EXPECT_TRUE(entries.at(2).icon.isNull());
    EXPECT_EQ(entries.at(2).ext, QStringLiteral("C"));
}

TEST(OleIconRegistry, MissingFileOrCountMeansNoEntries)
{
    Registry r;
    EXPECT_TRUE(OleIconRegistry::load().isEmpty());
    // An ini with no Count key, a non-numeric Count, or a negative Count gives no entries, just as
    // a missing file does.
    for (const char *text : {"[OLEIcon]\r\nExt1=PDF\r\n", "[OLEIcon]\r\nCount=abc\r\nExt1=PDF\r\n",
                             "[OLEIcon]\r\nCount=-3\r\n"}) {
        r.dir.createFile(QStringLiteral("exe/Res/OLEFEX.ini"), text);
        EXPECT_TRUE(OleIconRegistry::load().isEmpty()) << text;
    }
}

TEST(OleIconRegistry, ACountLoadsNoEntriesPastTheLastOneTheFileNames)
{
    // "Count=8888861" in 58 bytes (found by fuzzing: 4,096 empty entries, each looked for
    // on the disk, took over a second) names no entry at all.
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList exts;
    };
    // The number of loaded entries is Count, cut back to the last entry any key names. Count=5
    // with keys up to 2 gives 2 entries, and Count=2 ignores Ext3. The lower-case "exp3" still
    // names entry 3, so three empty entries load, and "Ext01" does not fill entry 1. Keys under
    // [Other] name nothing.
    const Case cases[] = {
        {"damaged count, no entries", foundInput(QStringLiteral("olefex_huge_count.ini")), {}},
        {"damaged count found again", foundInput(QStringLiteral("olefex_count_timeout.ini")), {}},
        {"count past the entries", "[OLEIcon]\r\nCount=5\r\nExt1=PDF\r\nExp1=a\r\nExt2=DOC\r\n",
         {QStringLiteral("PDF"), QStringLiteral("DOC")}},
        {"count before the entries", "[OLEIcon]\r\nCount=2\r\nExt1=PDF\r\nExt2=DOC\r\nExt3=XLS\r\n",
         {QStringLiteral("PDF"), QStringLiteral("DOC")}},
        {"a gap keeps its empty entries", "[OLEIcon]\r\nCount=3\r\nexp3=c\r\nExt01=X\r\n",
         {QString(), QString(), QString()}},
        {"keys of other sections do not count", "[OLEIcon]\r\nCount=9\r\nExt1=PDF\r\n[Other]\r\nExt9=Z\r\n",
         {QStringLiteral("PDF")}},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, so no ini or globals carry over between cases.
        Registry r;
        r.dir.createFile(QStringLiteral("exe/Res/OLEFEX.ini"), c.bytes);
        QStringList exts;
        for (const OleIconEntry &e : OleIconRegistry::load())
            exts.append(e.ext);
        EXPECT_EQ(exts, c.exts) << c.what;
    }
}

TEST(OleIconRegistry, AFailedSaveReportsTheFileAndKeepsWhatWasSaved)
{
    Registry r;
    const QList<OleIconEntry> saved{{QStringLiteral("PDF"), QStringLiteral("one"), solid(qRgb(255, 0, 0))},
                                    {QStringLiteral("DOC"), QStringLiteral("two"), solid(qRgb(0, 255, 0))}};
    ASSERT_TRUE(OleIconRegistry::save(saved));
    const QByteArray iniBefore = r.dir.read(QStringLiteral("exe/Res/OLEFEX.ini"));
    const QByteArray icon1Before = r.dir.read(QStringLiteral("exe/Res/ExImage1.Ico"));
    // Making the ini read-only makes the next save fail when it writes that file.
    QFile::setPermissions(r.res(QStringLiteral("OLEFEX.ini")), QFile::ReadOwner | QFile::ReadGroup);

    QString error;
    // The failed save must name OLEFEX.ini and leave the ini and icon 1 untouched. ExImage2.Ico
    // must still exist, and no ".~" file, hidden or not, may remain in Res.
    EXPECT_FALSE(OleIconRegistry::save({saved.at(1)}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("OLEFEX.ini"))) << error.toStdString();
    EXPECT_EQ(r.dir.read(QStringLiteral("exe/Res/OLEFEX.ini")), iniBefore);
    EXPECT_EQ(r.dir.read(QStringLiteral("exe/Res/ExImage1.Ico")), icon1Before) << "icon 1 not replaced by entry 2's";
    EXPECT_EQ(r.iconFiles(), (QStringList{"ExImage1.Ico", "ExImage2.Ico"})) << "no staged file left behind";
    EXPECT_EQ(QDir(r.dir.file(QStringLiteral("exe/Res"))).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~")).size(), 0);

    // Text the file's code page cannot hold is refused the same way.
    QFile::setPermissions(r.res(QStringLiteral("OLEFEX.ini")), QFile::ReadOwner | QFile::WriteOwner);
    // Write access is restored, so here only the emoji, which the code page cannot encode, makes
    // the save fail. The ini and icon 1 must still be unchanged.
    EXPECT_FALSE(OleIconRegistry::save({{QStringLiteral("PDF"), QStringLiteral("emoji 😀"), solid(0xFF000000)}}, &error));
    EXPECT_EQ(r.dir.read(QStringLiteral("exe/Res/OLEFEX.ini")), iniBefore);
    EXPECT_EQ(r.dir.read(QStringLiteral("exe/Res/ExImage1.Ico")), icon1Before);
}

TEST(OleIconRegistry, ImageNumberIsTheFirstMatchingRowPlusTen)
{
    // This sets the global list that OLEImageNo reads. PDF appears at index 0 and again at 2, and
    // the list is cleared at the end so later tests start empty.
    OleIconExtList = QStringList{QStringLiteral("PDF"), QStringLiteral("DOC"), QStringLiteral("PDF")};
    // The first match wins: PDF gives 0 + 10 = 10, and DOC gives 1 + 10 = 11.
    EXPECT_EQ(OLEImageNo(QStringLiteral("PDF")), 10);
    EXPECT_EQ(OLEImageNo(QStringLiteral("DOC")), 11);
    // A match differing only in letter case gives 4, the same value as an extension not in the
    // list.
    EXPECT_EQ(OLEImageNo(QStringLiteral("pdf")), 4) << "case-sensitive";
    EXPECT_EQ(OLEImageNo(QStringLiteral("XLS")), 4);
    OleIconExtList.clear();
}
