// "BTxtOut.Ini": replacement values written at opening, the closing order, ranges, and
// a copy written elsewhere than it was read from.

#include "base/inifile.h"
#include "export/bulkexportsettings.h"
#include "support/foundinputs.h"
#include "support/testdir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(BTxtOutIni, MissingFileGetsTheReplacementsAtOpeningAndEveryKeyAtClosing)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("BTxtOut.Ini"));
    const BulkExportSettings s = BTxtOutIni::load(path, path);
    EXPECT_EQ(s.outlin, 2);
    EXPECT_EQ(s.outline, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.kugiri, QStringLiteral("．"));
    EXPECT_EQ(s.indent, QStringLiteral("TAB"));
    EXPECT_EQ(s.indMax, 5);
    EXPECT_EQ(s.pageL, 0);
    EXPECT_FALSE(s.kugiSw || s.indSw || s.indAddSw || s.page || s.mokuji);
    EXPECT_EQ(dir.read(QStringLiteral("BTxtOut.Ini")),
              sjis(QStringLiteral("[OUTLINE]\r\nOUTLIN=2\r\nOUTLINE1=1\r\nOUTLINE2=2\r\nOUTLINE3=3\r\nOUTLINE4=4\r\n"
                                  "OUTLINE5=5\r\nKUGIRI=．\r\nINDENT=TAB\r\n")));

    ASSERT_TRUE(BTxtOutIni::save(path, path, s));
    EXPECT_EQ(dir.read(QStringLiteral("BTxtOut.Ini")),
              sjis(QStringLiteral("[OUTLINE]\r\nOUTLIN=2\r\nOUTLINE1=0\r\nOUTLINE2=0\r\nOUTLINE3=0\r\nOUTLINE4=0\r\n"
                                  "OUTLINE5=0\r\nKUGIRI=．\r\nINDENT=TAB\r\nOUTEDIT6=0\r\nKUGISW=0\r\nINDSW=0\r\n"
                                  "INDMAX=5\r\nINDADDSW=0\r\nPAGE=0\r\nPAGEL=0\r\nMOKUJI=0\r\nSEPA0=0\r\n")));

    // The next opening takes the zero styles as 1 to 5 again.
    EXPECT_EQ(BTxtOutIni::load(path, path).outline, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(BTxtOutIni, ValuesOutsideTheirRangesAreBroughtIntoThem)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("B.Ini"),
                       QStringLiteral("[OUTLINE]\r\nOUTLIN=9\r\nOUTLINE1=13\r\nOUTLINE2=14\r\nOUTLINE3=-1\r\nOUTLINE4=x\r\n"
                                      "OUTLINE5=12\r\nOUTEDIT6=7\r\nINDMAX=50\r\nPAGEL=500\r\nKUGIRI=、\r\nINDENT=  \r\n"));
    const QString path = dir.file(QStringLiteral("B.Ini"));
    const BulkExportSettings s = BTxtOutIni::load(path, QString()); // read only
    EXPECT_EQ(s.outlin, 2);
    EXPECT_EQ(s.outline, (std::array<int, 5>{13, 2, 3, 4, 12}));
    EXPECT_EQ(s.outEdit6, 0);
    EXPECT_EQ(s.indMax, 20);
    EXPECT_EQ(s.pageL, 100);
    EXPECT_EQ(s.kugiri, QStringLiteral("、"));
    EXPECT_EQ(s.indent, QStringLiteral("TAB")); // blanks are trimmed away: empty
    // Read only: not even the replacement values of OUTLIN, OUTLINE2..4 and INDENT are written.
    EXPECT_EQ(dir.read(QStringLiteral("B.Ini")),
              sjis(QStringLiteral("[OUTLINE]\r\nOUTLIN=9\r\nOUTLINE1=13\r\nOUTLINE2=14\r\nOUTLINE3=-1\r\nOUTLINE4=x\r\n"
                                  "OUTLINE5=12\r\nOUTEDIT6=7\r\nINDMAX=50\r\nPAGEL=500\r\nKUGIRI=、\r\nINDENT=  \r\n")));

    dir.createSjisFile(QStringLiteral("C.Ini"), QStringLiteral("[OUTLINE]\r\nINDMAX=0\r\nPAGEL=-4\r\n"));
    const BulkExportSettings low = BTxtOutIni::load(dir.file(QStringLiteral("C.Ini")), QString());
    EXPECT_EQ(low.indMax, 1);
    EXPECT_EQ(low.pageL, 0);
}

TEST(BTxtOutIni, AfterBodyLinesAndUserStylesSurviveARoundTrip)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("BTxtOut.Ini"));
    BulkExportSettings s;
    s.outlin = 5;
    s.outline = {9, 2, 13, 6, 8};
    s.outEdit6 = 1;
    s.kugiSw = s.indSw = s.indAddSw = s.page = s.mokuji = true;
    s.kugiri = QStringLiteral("：");
    s.indent = QStringLiteral("TABTAB");
    s.indMax = 7;
    s.pageL = 40;
    s.sepa = {QStringLiteral("――――"), QString(), QStringLiteral("end")};
    ASSERT_TRUE(BTxtOutIni::save(path, path, s));
    BulkExportSettings back = BTxtOutIni::load(path, path);
    EXPECT_EQ(back.outlin, 5);
    EXPECT_EQ(back.outline, s.outline);
    EXPECT_EQ(back.outEdit6, 1);
    EXPECT_TRUE(back.kugiSw && back.indSw && back.indAddSw && back.page && back.mokuji);
    EXPECT_EQ(back.kugiri, s.kugiri);
    EXPECT_EQ(back.indent, s.indent);
    EXPECT_EQ(back.indMax, 7);
    EXPECT_EQ(back.pageL, 40);
    EXPECT_EQ(back.sepa, s.sepa);

    // A shorter list leaves the old keys in the file; SEPA0 says how many count.
    back.sepa = {QStringLiteral("only")};
    ASSERT_TRUE(BTxtOutIni::save(path, path, back));
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("OUTLINE"), QStringLiteral("SEPA3")), QStringLiteral("end"));
    EXPECT_EQ(BTxtOutIni::load(path, path).sepa, QStringList{QStringLiteral("only")});
}

// "SEPA0" counts the after-body lines; a count past the last "SEPA"n key the file holds
// makes up no empty lines (found by fuzzing: "SEPA0=118030" in 233 bytes was read, and
// saved again, as 118,030 lines, each looked up in the whole file: minutes).
TEST(BTxtOutIni, AfterBodyLinesAreNotMadeUpPastTheLastKey)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList sepa;
    };
    const Case cases[] = {
        {"count past the keys", "[OUTLINE]\r\nSEPA0=5\r\nSEPA1=a\r\nSEPA2=\r\n", {QStringLiteral("a"), QString()}},
        {"count before the keys", "[OUTLINE]\r\nSEPA0=1\r\nSEPA1=a\r\nSEPA2=b\r\n", {QStringLiteral("a")}},
        {"a gap keeps its empty line", "[OUTLINE]\r\nSEPA0=3\r\nSEPA3=c\r\n", {QString(), QString(), QStringLiteral("c")}},
        {"keys of another section", "[OUTLINE]\r\nSEPA0=2\r\n[X]\r\nSEPA2=b\r\n", {}},
    };
    for (const Case &c : cases) {
        TestDir dir;
        dir.createFile(QStringLiteral("BTxtOut.Ini"), c.bytes);
        EXPECT_EQ(BTxtOutIni::load(dir.file(QStringLiteral("BTxtOut.Ini")), QString()).sepa, c.sepa) << c.what;
    }

    TestDir dir;
    dir.createFile(QStringLiteral("BTxtOut.Ini"), foundInput(QStringLiteral("btxtout_sepa_count.ini")));
    const QString path = dir.file(QStringLiteral("BTxtOut.Ini"));
    const BulkExportSettings s = BTxtOutIni::load(path, QString());
    EXPECT_LE(s.sepa.size(), 1);
    ASSERT_TRUE(BTxtOutIni::save(path, path, s));
    EXPECT_EQ(BTxtOutIni::load(path, QString()).sepa, s.sepa);
}

TEST(BTxtOutIni, ACopyWrittenElsewhereKeepsEveryLineOfTheFileRead)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("prog/BTxtOut.Ini"),
                       QStringLiteral("; shipped\r\n[OUTLINE]\r\nKUGISW=1\r\nSEPA0=1\r\nSEPA1=＊\r\n[Other]\r\nx=1\r\n"));
    const QString readPath = dir.file(QStringLiteral("prog/BTxtOut.Ini"));
    const QString writePath = dir.file(QStringLiteral("user/BTxtOut.Ini"));
    dir.createDir(QStringLiteral("user"));
    const QByteArray shipped = dir.read(QStringLiteral("prog/BTxtOut.Ini"));
    BulkExportSettings s = BTxtOutIni::load(readPath, writePath);
    EXPECT_TRUE(s.kugiSw);
    EXPECT_EQ(dir.read(QStringLiteral("prog/BTxtOut.Ini")), shipped); // the file read is left alone
    const IniFile copy(writePath);
    EXPECT_EQ(copy.readString(QStringLiteral("OUTLINE"), QStringLiteral("SEPA1")), QStringLiteral("＊"));
    EXPECT_EQ(copy.readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(copy.readString(QStringLiteral("OUTLINE"), QStringLiteral("OUTLIN")), QStringLiteral("2"));

    s.indMax = 9;
    ASSERT_TRUE(BTxtOutIni::save(readPath, writePath, s));
    EXPECT_EQ(IniFile(writePath).readInteger(QStringLiteral("OUTLINE"), QStringLiteral("INDMAX"), 0), 9);
    EXPECT_EQ(IniFile(writePath).readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(dir.read(QStringLiteral("prog/BTxtOut.Ini")), shipped);
}

// Key by key: a value the file cannot hold leaves that key as it was and is named with its
// characters; every other setting is written.
TEST(BTxtOutIni, ASettingTheFileCannotHoldKeepsItsValueAndTheRestIsWritten)
{
    TestDir dir;
    const QString path = dir.file(QStringLiteral("BTxtOut.Ini"));
    BulkExportSettings s = BTxtOutIni::load(path, path);
    s.kugiri = QStringLiteral("😀");
    s.indMax = 9;
    s.sepa = {QStringLiteral("ok"), QStringLiteral("✓ done"), QStringLiteral("last")};
    QString error;
    QList<BTxtOutIni::Unwritten> unwritten;
    EXPECT_FALSE(BTxtOutIni::save(path, path, s, &error, &unwritten));
    ASSERT_EQ(unwritten.size(), 2);
    EXPECT_EQ(unwritten[0].key, QStringLiteral("KUGIRI"));
    EXPECT_TRUE(unwritten[0].why.contains(QStringLiteral("😀"))) << unwritten[0].why.toStdString();
    EXPECT_EQ(unwritten[1].key, QStringLiteral("SEPA2"));
    EXPECT_TRUE(unwritten[1].why.contains(QStringLiteral("✓"))) << unwritten[1].why.toStdString();
    EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("😀"))) << error.toStdString();
    const BulkExportSettings back = BTxtOutIni::load(path, QString());
    EXPECT_EQ(back.kugiri, QStringLiteral("．")); // as it was
    EXPECT_EQ(back.indMax, 9);
    EXPECT_EQ(back.sepa, (QStringList{QStringLiteral("ok"), QString(), QStringLiteral("last")}));
}

// A settings file that is there but cannot be read (here a folder stands where it should
// be, which no user can read as a file) is never replaced by a copy of the defaults, by
// opening or by closing.
TEST(BTxtOutIni, AFileThatCannotBeReadIsNotReplacedByDefaults)
{
    TestDir dir;
    dir.createDir(QStringLiteral("prog/BTxtOut.Ini"));
    dir.createDir(QStringLiteral("user"));
    const QString readPath = dir.file(QStringLiteral("prog/BTxtOut.Ini"));
    for (const QString &writePath : {dir.file(QStringLiteral("user/BTxtOut.Ini")), readPath}) {
        QString error;
        const BulkExportSettings s = BTxtOutIni::load(readPath, writePath, &error);
        EXPECT_FALSE(error.isEmpty()) << writePath.toStdString();
        EXPECT_FALSE(QFileInfo(dir.file(QStringLiteral("user/BTxtOut.Ini"))).exists());
        EXPECT_FALSE(BTxtOutIni::save(readPath, writePath, s, &error));
        EXPECT_FALSE(QFileInfo(dir.file(QStringLiteral("user/BTxtOut.Ini"))).exists());
        EXPECT_TRUE(QFileInfo(readPath).isDir());
    }
}

} // namespace
