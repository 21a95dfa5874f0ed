// A tree brought from a file system that ignores letter case, with one name still in
// Shift-JIS bytes: orvane-cli check names each such node once, and fix-names renames the
// entries to the nodes' names, line by line as promised.

#include "support/clirun.h"
#include "support/rawnames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every entry below the folder as raw bytes ("DIR/" for folders), sorted.
QList<QByteArray> entriesBelow(const QByteArray &folder, const QByteArray &prefix = {})
{
    QList<QByteArray> out;
    DIR *d = ::opendir(folder.constData());
    if (!d)
        return out;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        if (e->d_type == DT_DIR) {
            out.append(prefix + name + '/');
            out += entriesBelow(folder + '/' + name, prefix + name + '/');
        } else {
            out.append(prefix + name);
        }
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// The tree as a user brings it: nodes as they were typed, entries as the disk has them.
//   Docs            -> DOCS                 (case, a folder)
//     Memo.txt      -> DOCS/memo.TXT        (case, inside the case folder)
//     same.txt      -> DOCS/same.txt        (exact)
//   画像.jpg        -> 画像.JPG + 画像.jpg.TMEM (case; its comment already has the node's name)
//   日記.txt        -> Shift-JIS bytes      (encoding)
//   ﾃｽ.txt          -> C3 BD ".txt"         (encoding; the bytes read as UTF-8 "ý.txt" by chance)
//   二つ.txt        -> 二つ.TXT, 二つ.Txt   (two matches ignoring case: no entry)
//   写真            -> Shift-JIS bytes      (encoding, a folder)
//     中.txt        -> 中.TXT inside it     (case)
//   pic.bmp         -> PIC.BMP + PIC.BMP.TMEM (case; the comment follows the file)
// and a stray file under Shift-JIS bytes that no node names.
const QString kTree = QStringLiteral("Docs\r\n\tMemo.txt\r\n\tsame.txt\r\n画像.jpg\r\n日記.txt\r\nﾃｽ.txt\r\n二つ.txt\r\n"
                                     "写真\r\n\t中.txt\r\npic.bmp\r\n");

void layOut(const RawDir &dir)
{
    dir.createSjisFile(QStringLiteral("T.Orvan"), kTree);
    dir.createFile(QStringLiteral("DOCS/memo.TXT"), "memo");
    dir.createFile(QStringLiteral("DOCS/same.txt"), "same");
    dir.createFile(QStringLiteral("画像.JPG"), "jpg");
    dir.createFile(QStringLiteral("画像.jpg.TMEM"), "comment");
    ASSERT_TRUE(dir.createRaw(sjis(QStringLiteral("日記.txt")), "diary"));
    ASSERT_TRUE(dir.createRaw(sjis(QStringLiteral("ﾃｽ.txt")), "test"));
    dir.createFile(QStringLiteral("二つ.TXT"));
    dir.createFile(QStringLiteral("二つ.Txt"));
    ASSERT_TRUE(dir.createRawDir(sjis(QStringLiteral("写真"))));
    ASSERT_TRUE(dir.createRaw(sjis(QStringLiteral("写真")) + "/" + QFile::encodeName(QStringLiteral("中.TXT")), "inside"));
    dir.createFile(QStringLiteral("PIC.BMP"), "bmp");
    dir.createFile(QStringLiteral("PIC.BMP.TMEM"), "its comment");
    ASSERT_TRUE(dir.createRaw(sjis(QStringLiteral("あ.dat"))));
}

TEST(CliNames, CheckNamesEachCaseAndEncodingNodeOnce)
{
    RawDir dir;
    layOut(dir);
    const QList<QByteArray> before = entriesBelow(QFile::encodeName(dir.path()));
    const CliRun r = runCli({QStringLiteral("check"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), std::string("no-node\t\\\t\\x82\\xA0.dat\n"
                                    "no-node\t\\\t二つ.TXT\n"
                                    "no-node\t\\\t二つ.Txt\n"
                                    "case\t0\t\\\tDocs\tDOCS\n"
                                    "case\t1\t\\Docs\\\tMemo.txt\tmemo.TXT\n"
                                    "case\t3\t\\\t画像.jpg\t画像.JPG\n"
                                    "encoding\t4\t\\\t日記.txt\t\\x93\\xFA\\x8BL.txt\n"
                                    "encoding\t5\t\\\tﾃｽ.txt\tý.txt\n"
                                    "no-file\t6\t\\\t二つ.txt\n"
                                    "encoding\t7\t\\\t写真\t\\x8Eʐ^\n"
                                    "case\t8\t\\写真\\\t中.txt\t中.TXT\n"
                                    "case\t9\t\\\tpic.bmp\tPIC.BMP\n"));
    EXPECT_EQ(entriesBelow(QFile::encodeName(dir.path())), before);
    // The window's engine gives the same kinds: found by case resolves, Shift-JIS bytes do not.
    const CliRun list = runCli({QStringLiteral("list"), dir.file(QStringLiteral("T.Orvan"))});
    QStringList kinds;
    for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts))
        kinds.append(line.section(u'\t', 2, 2));
    EXPECT_EQ(kinds, (QStringList{"0", "1", "1", "3", "5", "5", "5", "5", "5", "3"}));
}

TEST(CliNames, FixNamesRenamesFoldersFirstAndSideFilesWithTheirFiles)
{
    RawDir dir;
    layOut(dir);
    const QByteArray top = QFile::encodeName(dir.path());
    const QList<QByteArray> before = entriesBelow(top);

    const CliRun dry = runCli({QStringLiteral("fix-names"), dir.file(QStringLiteral("T.Orvan")), QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QString planned = QStringLiteral("\\\tDOCS\tDocs\n"
                                           "\\Docs\\\tmemo.TXT\tMemo.txt\n"
                                           "\\\t画像.JPG\t画像.jpg\n"
                                           "\\\t\\x93\\xFA\\x8BL.txt\t日記.txt\n"
                                           "\\\tý.txt\tﾃｽ.txt\n"
                                           "\\\t\\x8Eʐ^\t写真\n");
    // Inside a folder still under its old name, what it holds is found as it is now.
    const QString dryInside = QStringLiteral("\\写真\\\t中.TXT\t中.txt\n"
                                             "\\\tPIC.BMP\tpic.bmp\n"
                                             "\\\tPIC.BMP.TMEM\tpic.bmp.TMEM\n");
    QString expectedDry;
    for (const QString &line : (planned + dryInside).split(u'\n', Qt::SkipEmptyParts))
        expectedDry += QStringLiteral("would-rename\t") + line + u'\n';
    EXPECT_EQ(dry.out.toStdString(), expectedDry.toStdString());
    EXPECT_EQ(entriesBelow(top), before) << "a dry run changes nothing";

    const CliRun r = runCli({QStringLiteral("fix-names"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QString expected;
    for (const QString &line : (planned + dryInside).split(u'\n', Qt::SkipEmptyParts))
        expected += QStringLiteral("renamed\t") + line + u'\n';
    EXPECT_EQ(r.out.toStdString(), expected.toStdString());
    auto sorted = [](QList<QByteArray> l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    EXPECT_EQ(entriesBelow(top), sorted({
                                     sjis(QStringLiteral("あ.dat")),
                                     "Docs/",
                                     "Docs/Memo.txt",
                                     "Docs/same.txt",
                                     "T.Orvan",
                                     "pic.bmp",
                                     "pic.bmp.TMEM",
                                     QFile::encodeName(QStringLiteral("二つ.TXT")),
                                     QFile::encodeName(QStringLiteral("二つ.Txt")),
                                     QFile::encodeName(QStringLiteral("写真/")),
                                     QFile::encodeName(QStringLiteral("写真/中.txt")),
                                     QFile::encodeName(QStringLiteral("日記.txt")),
                                     QFile::encodeName(QStringLiteral("画像.jpg")),
                                     QFile::encodeName(QStringLiteral("画像.jpg.TMEM")),
                                     QFile::encodeName(QStringLiteral("ﾃｽ.txt")),
                                 }));
    EXPECT_EQ(dir.read(QStringLiteral("写真/中.txt")), "inside");
    EXPECT_EQ(dir.read(QStringLiteral("日記.txt")), "diary");

    // Now only what no rename can mend is left, and a second run has nothing to do.
    const CliRun check = runCli({QStringLiteral("check"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(check.out.toStdString(), std::string("no-node\t\\\t\\x82\\xA0.dat\n"
                                        "no-node\t\\\t二つ.TXT\n"
                                        "no-node\t\\\t二つ.Txt\n"
                                        "no-file\t6\t\\\t二つ.txt\n"));
    const CliRun again = runCli({QStringLiteral("fix-names"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.isEmpty());
}

TEST(CliNames, FixNamesNeverRenamesOverAnEntryAndGoesOn)
{
    TestDir dir;
    // The comment side file of PIC.BMP cannot follow: the node's name for it is taken by
    // another file. The file keeps its name with its comment; the next node is renamed.
    dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("pic.bmp\r\nMemo.txt\r\n"));
    dir.createFile(QStringLiteral("PIC.BMP"), "bmp");
    dir.createFile(QStringLiteral("PIC.BMP.TMEM"), "its comment");
    dir.createFile(QStringLiteral("pic.bmp.TMEM"), "another comment");
    dir.createFile(QStringLiteral("MEMO.TXT"), "memo");
    const CliRun r = runCli({QStringLiteral("fix-names"), dir.file(QStringLiteral("T.Orvan"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.toStdString(), std::string("renamed\t\\\tMEMO.TXT\tMemo.txt\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("PIC.BMP"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("PIC.BMP.TMEM"))) << r.err.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("PIC.BMP")), "bmp");
    EXPECT_EQ(dir.read(QStringLiteral("PIC.BMP.TMEM")), "its comment");
    EXPECT_EQ(dir.read(QStringLiteral("pic.bmp.TMEM")), "another comment");
    EXPECT_FALSE(dir.exists(QStringLiteral("pic.bmp")));
    EXPECT_EQ(dir.read(QStringLiteral("Memo.txt")), "memo");
}

TEST(CliNames, FixNamesUsage)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("a.txt\r\n"));
    dir.createFile(QStringLiteral("a.txt"));
    const QString tree = dir.file(QStringLiteral("T.Orvan"));
    struct Row {
        QStringList args;
        int exit;
    };
    const Row rows[] = {
        {{tree}, 0},                                   // nothing to do
        {{tree, QStringLiteral("--dry-run")}, 0},
        {{QStringLiteral("--dry-run"), tree}, 0},
        {{}, 2},
        {{tree, tree}, 2},
        {{tree, QStringLiteral("--force")}, 2},
        {{dir.file(QStringLiteral("none.Orvan"))}, 2},
    };
    for (const Row &r : rows) {
        const CliRun run = runCli(QStringList{QStringLiteral("fix-names")} + r.args);
        EXPECT_EQ(run.exitCode, r.exit) << r.args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << r.args.join(u' ').toStdString();
    }
    dir.createFile(QStringLiteral("Bad.Orvan"), "A\r\n\t\tDeep\r\n");
    EXPECT_EQ(runCli({QStringLiteral("fix-names"), dir.file(QStringLiteral("Bad.Orvan"))}).exitCode, 2);
    // Registered once, it is in the help like every command.
    EXPECT_TRUE(runCli({QStringLiteral("--help")}).out.contains(QStringLiteral("fix-names TREE [--dry-run]")));
    EXPECT_EQ(runCli({QStringLiteral("help"), QStringLiteral("fix-names")}).exitCode, 0);
}

TEST(CliNames, SearchAndExportReadThroughNamesFoundIgnoringCase)
{
    TestDir dir;
    // The memo in DOCS/Memo.TXT, the export body of the node 目的 as "目的.txt".
    dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("Docs\r\n\tmemo.txt\r\n目的\r\n"));
    dir.createSjisFile(QStringLiteral("DOCS/Memo.TXT"), QStringLiteral("庭の草取り\r\n"));
    dir.createSjisFile(QStringLiteral("目的.txt"), QStringLiteral("本文\r\n"));
    const CliRun search = runCli({QStringLiteral("search"), dir.file(QStringLiteral("T.Orvan")), QStringLiteral("草取り")});
    EXPECT_EQ(search.exitCode, 0) << search.err.toStdString();
    EXPECT_TRUE(search.out.contains(QStringLiteral("memo.txt"))) << search.out.toStdString();
    const CliRun exported =
        runCli({QStringLiteral("export"), dir.file(QStringLiteral("T.Orvan")), dir.file(QStringLiteral("OUT.TXT"))});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(dir.read(QStringLiteral("OUT.TXT")).contains(sjis(QStringLiteral("本文")))) << "the body was found";
}

} // namespace
