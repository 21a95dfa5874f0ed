// orvane-cli pdf: a node printed into a PDF file through the report code, with the
// print options of a settings file; refusals and bad input by exit status.

#include "support/clirun.h"
#include "support/pdftext.h"
#include "support/picturefixtures.h"
#include "support/testdir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Fixture tree whose node numbers follow the order of its lines: 0 is the folder 日記, 1 the memo
// 今日.txt, 2 the picture 写真.bmp, 3 the RTF 書式.rtf, 4 the file 他.doc; the tests address nodes by
// these numbers.
struct PdfTree {
    TestDir dir;
    QString tree;
    PdfTree()
    {
        // A leading tab puts a line one level below the line before it, so the three files after
        // 日記 are its children and 他.doc is back at the top.
        dir.createSjisFile(QStringLiteral("T.Orvan"),
                           QStringLiteral("日記\r\n\t今日.txt\r\n\t写真.bmp\r\n\t書式.rtf\r\n他.doc\r\n"));
        // The second memo line starts with a tab, so the text check also covers an indented line.
        dir.createSjisFile(QStringLiteral("日記/今日.txt"), QStringLiteral("晴れのち雨\r\n\t字下げ"));
        // A small 40×30 two-colour image encoded as BMP gives node 2 a real picture to print.
        dir.createFile(QStringLiteral("日記/写真.bmp"),
                       PictureFixtures::encoded(PictureFixtures::twoColour(QSize(40, 30), Qt::red, Qt::blue), "BMP"));
        // The .TMEM file beside the picture holds its comment, which the node-2 case expects in
        // the PDF text.
        dir.createSjisFile(QStringLiteral("日記/写真.bmp.TMEM"), QStringLiteral("海辺で撮影"));
        // Minimal RTF with a bold run; read back from the PDF it must give the plain text "bold
        // words".
        dir.createFile(QStringLiteral("日記/書式.rtf"), "{\\rtf1\\ansi {\\b bold} words\\par}");
        // A kind the pdf command refuses; the refusal test uses it as node 4.
        dir.createFile(QStringLiteral("他.doc"), "x");
        // With these three print options set to 1, the PDF gains the memo's full path and "P. 1";
        // without this file neither "今日.txt" nor "P." appears.
        dir.createSjisFile(QStringLiteral("title.ini"),
                           QStringLiteral("[印刷]\r\nタイトル=1\r\nファイル名=1\r\nページ数=1\r\n"));
        tree = dir.file(QStringLiteral("T.Orvan"));
    }
    // Output path shared by every run of the fixture; tests remove or check it between runs.
    QString out() const { return dir.file(QStringLiteral("out.pdf")); }
};

// Each printable kind, with and without --settings, gives a one-page PDF holding the expected
// strings and none of the absent ones.
TEST(CliPdf, EachPrintableKindIsWrittenWithTheSettingsGiven)
{
    PdfTree fx;
    // index is the node number, extra the options after the output path, expected and absent the
    // substrings to find and not find in the PDF text.
    struct Case {
        int index;
        QStringList extra;
        QStringList expected;
        QStringList absent;
    };
    // Absolute path of the memo; it shows in the text only when title.ini is passed.
    const QString memoPath = fx.dir.file(QStringLiteral("日記/今日.txt"));
    const Case cases[] = {
        {1, {}, {QStringLiteral("晴れのち雨"), QStringLiteral("字下げ")}, {QStringLiteral("今日.txt"), QStringLiteral("P.")}},
        {1, {QStringLiteral("--settings"), fx.dir.file(QStringLiteral("title.ini"))},
         {QStringLiteral("晴れのち雨"), memoPath, QStringLiteral("P. 1")}, {}},
        {2, {QStringLiteral("--settings"), fx.dir.file(QStringLiteral("title.ini"))},
         {QStringLiteral("写真.bmp"), QStringLiteral("海辺で撮影")}, {QStringLiteral("P.")}},
        {3, {}, {QStringLiteral("bold words")}, {}},
    };
    for (const Case &c : cases) {
        // Removing the previous output keeps a PDF left by an earlier case from passing this one.
        QFile::remove(fx.out());
        // Arguments go as pdf TREE INDEX OUT, then the options of the case.
        const CliRun r = runCli(QStringList{QStringLiteral("pdf"), fx.tree, QString::number(c.index), fx.out()} + c.extra);
        // Each failure report names the node number of the case.
        SCOPED_TRACE(c.index);
        // ASSERT, because every later check reads a PDF that a failed run would not have written;
        // it ends the whole test.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // A successful run prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(PdfText::pageCount(fx.out()), 1);
        const QString text = PdfText::text(fx.out());
        for (const QString &e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
    }
    // The memo file is only read.
    EXPECT_EQ(fx.dir.read(QStringLiteral("日記/今日.txt")), sjis(QStringLiteral("晴れのち雨\r\n\t字下げ")));
    // Printing creates no comment side file for the memo.
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("日記/今日.txt.TMEM")));
}

// Each memo line must come back from the PDF as the same characters, compared line by line.
TEST(CliPdf, TheTextReadBackIsTheMemosOwnText)
{
    // Searching or copying the PDF gives the memo's characters, whatever glyphs drew
    // them: CJK fonts share glyphs between kanji and radicals and between punctuation
    // and look-alikes, give the digits of Latin text glyphs of their own, and join letters
    // into ligatures; a memo in UTF-8 may hold characters beyond U+FFFF.
    struct Line {
        // Label printed when this line does not match.
        const char *what;
        QString text;
    };
    struct Memo {
        // Selects how memo.txt is written: raw UTF-8 bytes or Shift-JIS.
        bool utf8;
        QList<Line> lines;
    };
    const Memo memos[] = {
        {false,
         {
             {"digits after a Latin word", QStringLiteral("abc 4711 xyz")},
             {"digits before a Latin word", QStringLiteral("4711 abc")},
             {"digits inside a Latin word", QStringLiteral("abc4711xyz")},
             {"a version and a date", QStringLiteral("Version 2.0.1 (2024-05-06)")},
             {"digits after a hyphen in a code", QStringLiteral("ABC-123_xyz")},
             {"digits among signs", QStringLiteral("No.1, x=42; y=3.5%")},
             {"kanji with digits", QStringLiteral("行001 第3章 12ページ")},
             {"full-width digits", QStringLiteral("４７１１ 全角数字")},
             {"ligatures", QStringLiteral("office affluent fine")},
             {"kanji sharing glyphs with radicals", QStringLiteral("赤い四角の絵 長文")},
             {"kanji whose radicals follow each other", QStringLiteral("戸口の一丨丶丿乙亅二亠人儿")},
             {"Japanese punctuation", QStringLiteral("「行」と『長文』：赤い四角の絵！")},
             {"punctuation sharing glyphs with look-alikes", QStringLiteral("中黒・〈括弧〉／｀～‘引用’")},
         }},
        {true,
         {
             {"characters beyond U+FFFF", QStringLiteral("𠮷野家の牛丼と𩸽の塩焼き")},
             {"beyond U+FFFF next to Latin digits", QStringLiteral("Ver 2 𠮷")},
         }},
    };
    for (const Memo &memo : memos) {
        SCOPED_TRACE(memo.utf8 ? "UTF-8" : "Shift-JIS");
        // A fresh folder per memo, so the two encodings never share a memo or an output file.
        TestDir dir;
        QStringList lines;
        for (const Line &l : memo.lines)
            lines.append(l.text);
        // A tree with a single node, so node 0 is the memo.
        dir.createSjisFile(QStringLiteral("T.Orvan"), QStringLiteral("memo.txt\r\n"));
        if (memo.utf8)
            dir.createFile(QStringLiteral("memo.txt"), lines.join(QStringLiteral("\r\n")).toUtf8());
        else
            dir.createSjisFile(QStringLiteral("memo.txt"), lines.join(QStringLiteral("\r\n")));
        const QString out = dir.file(QStringLiteral("out.pdf"));
        const CliRun r = runCli({QStringLiteral("pdf"), dir.file(QStringLiteral("T.Orvan")), QStringLiteral("0"), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The PDF text split into lines, compared with the memo's lines.
        const QStringList read = PdfText::lines(out);
        // Equal counts first, so the comparison below matches line for line.
        ASSERT_EQ(read.size(), lines.size()) << read.join(u'|').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(read.at(i).toStdString(), lines.at(i).toStdString()) << memo.lines.at(i).what;
    }
}

// Without --settings the program reads ORVANE.Ini in its own folder: a run without it has no path
// header, a run with it does.
TEST(CliPdf, DefaultSettingsAreTheApplicationsIniBesideTheProgram)
{
    PdfTree fx;
    // A copy of the program in a folder of its own, with the application's settings beside it.
    const QString exe = fx.dir.makeExeDir() + QStringLiteral("-cli");
    // A copy of the built program is used, so an ini placed beside it touches only this test.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_BINARY_DIR "/orvane-cli"), exe));
    // Owner execute is added so the copy can be started.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    const QString memoPath = fx.dir.file(QStringLiteral("日記/今日.txt"));
    // The second argument makes runCli start the copy rather than the built program.
    const CliRun plain = runCli({QStringLiteral("pdf"), fx.tree, QStringLiteral("1"), fx.out()}, exe);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_FALSE(PdfText::text(fx.out()).contains(memoPath));
    // title.ini placed beside the copy is picked up with no option.
    QFile::copy(fx.dir.file(QStringLiteral("title.ini")), fx.dir.file(QStringLiteral("exe/ORVANE.Ini")));
    const CliRun titled = runCli({QStringLiteral("pdf"), fx.tree, QStringLiteral("1"), fx.out()}, exe);
    ASSERT_EQ(titled.exitCode, 0) << titled.err.toStdString();
    EXPECT_TRUE(PdfText::text(fx.out()).contains(memoPath));
}

// Nodes that cannot be printed end with 1 and a message; wrong arguments and bad files end with 2;
// neither leaves an output file.
TEST(CliPdf, RefusalsAndBadInputByExitStatus)
{
    PdfTree fx;
    // Node 0 is a folder and node 4 the .doc file.
    for (const char *index : {"0", "4"}) { // a folder, another file
        const CliRun r = runCli({QStringLiteral("pdf"), fx.tree, QLatin1String(index), fx.out()});
        EXPECT_EQ(r.exitCode, 1) << index;
        EXPECT_TRUE(r.err.contains(QStringLiteral("ﾉｰﾄﾞ印刷できません"))) << index;
        EXPECT_FALSE(fx.dir.exists(QStringLiteral("out.pdf"))) << index;
    }
    // A line two tabs deeper than its parent makes the tree file unreadable.
    fx.dir.createFile(QStringLiteral("bad.Orvan"), "A\r\n\t\tDeep\r\n");
    // In order: missing arguments, an index that is not a number or is negative, --settings with
    // no value, a node past the end, a missing tree, a bad tree, a missing settings file and an
    // output folder that does not exist.
    const QStringList bad[] = {
        {QStringLiteral("pdf")},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("1")},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("one"), fx.out()},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("-1"), fx.out()},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("1"), fx.out(), QStringLiteral("--settings")},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("99"), fx.out()},                      // no such node
        {QStringLiteral("pdf"), fx.dir.file(QStringLiteral("none.Orvan")), QStringLiteral("0"), fx.out()},
        {QStringLiteral("pdf"), fx.dir.file(QStringLiteral("bad.Orvan")), QStringLiteral("0"), fx.out()},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("1"), fx.out(), QStringLiteral("--settings"),
         fx.dir.file(QStringLiteral("missing.ini"))},
        {QStringLiteral("pdf"), fx.tree, QStringLiteral("1"), fx.dir.file(QStringLiteral("no/such/dir/out.pdf"))},
    };
    for (const QStringList &args : bad) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(fx.dir.exists(QStringLiteral("out.pdf")));
    }
}

} // namespace
