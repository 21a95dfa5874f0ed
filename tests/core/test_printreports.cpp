// The two reports drawn into PDF files and read back with poppler: the header and its
// switches, the memo flowing over pages, tab expansion, rich text, and the picture
// report with its name, picture and comment.

#include "base/appsettings.h"
#include "print/nodeprint.h"
#include "print/picturereport.h"
#include "print/textreport.h"
#include "support/pdftext.h"
#include "support/picturefixtures.h"
#include "support/testdir.h"
#include "tree/nodekind.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fills the report for a node file of the test folder and writes it to out.pdf.
struct Printed {
    // Path of the written PDF. It is set even when filling fails, so a failed case still has a
    // path but empty text and zero pages.
    QString pdf;
    QString text;
    int pages = 0;
};

// Fills both report objects from the node's file. fillFromFiles returns a painter chosen by kind,
// and an empty painter means the node cannot print. The text report gets a fixed date so the
// header's date string is known in advance. The node's name is the last path section, so
// "docs/日記.txt" is named "日記.txt".
Printed printNode(const TestDir &dir, const AppSettings &settings, int kind, const QString &relative)
{
    TListF text;
    TListG picture;
    text.setDate(QDate(2024, 1, 5));
    QString error;
    const NodePrint::Painter paint =
        NodePrint::fillFromFiles(text, picture, settings, kind, dir.file(relative), relative.section(u'/', -1), &error);
    // The failure is only recorded and the function goes on, so the caller's later checks see
    // empty text and zero pages instead of stopping here.
    EXPECT_TRUE(bool(paint)) << error.toStdString();
    Printed out;
    out.pdf = dir.file(QStringLiteral("out.pdf"));
    // With an empty painter there is nothing to draw, so writePdf is never reached and text and
    // pages keep their empty defaults.
    if (!paint)
        return out;
    EXPECT_TRUE(NodePrint::writePdf(paint, out.pdf, &error)) << error.toStdString();
    // Text and page count are read back from the written file, not from the report objects, so the
    // checks cover what reached paper.
    out.text = PdfText::text(out.pdf);
    out.pages = PdfText::pageCount(out.pdf);
    return out;
}

// Sets only the five header switches, in the order title, file name, date, page count, separator.
// Every other setting keeps its AppSettings default.
AppSettings withHeader(bool title, bool fileName, bool date, bool pages, bool separator)
{
    AppSettings s;
    s.PrintTitle = title;
    s.PrintFileName = fileName;
    s.PrintDate = date;
    s.PrintPageCount = pages;
    s.PrintSeparator = separator;
    return s;
}

TEST(TextReport, HeaderItemsFollowTheirSwitches)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("docs/日記.txt"), QStringLiteral("本文の一行目\r\n二行目"));
    const QString fullPath = dir.file(QStringLiteral("docs/日記.txt"));
    // Twenty dashes mark the separator in the extracted text. The full separator, 119 dashes in
    // the placement test, contains this run, while the body has no dashes.
    const QString separator(20, u'-');
    // name is the bare file name and path the full path. The file-name switch puts the full path
    // in the title, and since that still contains the bare name, name is expected in that case
    // too.
    struct Case {
        const char *what;
        AppSettings settings;
        bool name, path, date, page, line;
    };
    // The first case makes the title switch a gate: with it off, no name, date, page number or
    // separator appears, even with their own switches on.
    const Case cases[] = {
        {"title off ignores the other switches", withHeader(false, true, true, true, true), false, false, false, false, false},
        {"title alone", withHeader(true, false, false, false, false), true, false, false, false, false},
        {"everything", withHeader(true, false, true, true, true), true, false, true, true, true},
        {"full path", withHeader(true, true, false, true, false), true, true, false, true, false},
        {"page numbers off", withHeader(true, false, true, false, true), true, false, true, false, true},
    };
    for (const Case &c : cases) {
        // Every pass overwrites the same out.pdf, so each case reads only its own output.
        const Printed p = printNode(dir, c.settings, KindMemo, QStringLiteral("docs/日記.txt"));
        SCOPED_TRACE(c.what);
        // Whole words are collected so that "P." and "1" match exactly. A substring search for "1"
        // would also hit the date "2024/01/05".
        QStringList words;
        for (const PdfText::Word &w : PdfText::words(p.pdf))
            words.append(w.text);
        EXPECT_EQ(p.pages, 1);
        EXPECT_TRUE(p.text.contains(QStringLiteral("本文の一行目")));
        // The body's own line is "本文の一行目"; the title is the name or the path.
        EXPECT_EQ(p.text.contains(QStringLiteral("日記.txt")), c.name);
        EXPECT_EQ(p.text.contains(fullPath), c.path);
        EXPECT_EQ(p.text.contains(QStringLiteral("2024/01/05")), c.date);
        // "P." and the number are two items: neither may show without the switch.
        EXPECT_EQ(words.contains(QStringLiteral("P.")), c.page);
        EXPECT_EQ(words.contains(QStringLiteral("1")), c.page);
        EXPECT_EQ(p.text.contains(separator), c.line);
    }
}

TEST(TextReport, HeaderItemsSitAtTheirPlaces)
{
    TestDir dir;
    dir.createSjisFile(QStringLiteral("m.txt"), QStringLiteral("body"));
    const Printed p = printNode(dir, withHeader(true, false, true, true, true), KindMemo, QStringLiteral("m.txt"));
    // Maps each word to its box in millimetres. QMap::insert replaces an earlier entry, so each
    // checked word must occur once on the page.
    QMap<QString, QRectF> at;
    for (const PdfText::Word &w : PdfText::words(p.pdf))
        at.insert(w.text, w.boxMm);
    ASSERT_TRUE(at.contains(QStringLiteral("2024/01/05")));
    ASSERT_TRUE(at.contains(QStringLiteral("m.txt")));
    ASSERT_TRUE(at.contains(QStringLiteral("body")));
    ASSERT_TRUE(at.contains(QStringLiteral("P.")));
    ASSERT_TRUE(at.contains(QStringLiteral("1")));
    // With every header item on, the separator is 119 dashes and is extracted as a single word.
    const QString separator(119, u'-');
    ASSERT_TRUE(at.contains(separator));
    // Millimetres from the paper's edge: 10 mm margin plus the item's place.
    struct Place {
        QString word;
        double left, top;
    };
    const Place places[] = {
        {QStringLiteral("m.txt"), 0, 0},
        {QStringLiteral("2024/01/05"), 153.9, 0.88},
        {QStringLiteral("P."), 178.3, 0.88},
        {QStringLiteral("1"), 182.3, 0.88},
        {separator, 0, 4.41},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.word.toStdString());
        // Both the left and the top edge are checked, each within half a millimetre.
        EXPECT_NEAR(at[place.word].left(), 10.0 + place.left, 0.5);
        EXPECT_NEAR(at[place.word].top(), 10.0 + place.top, 0.5);
    }
    // The body starts below the header band (7.35 mm).
    EXPECT_GT(at[QStringLiteral("body")].top(), 10.0 + 7.0);
    EXPECT_LT(at[QStringLiteral("body")].top(), 10.0 + 7.35 + 3.0);
}

TEST(TextReport, ATitleInALargeMemoFontIsWholeAndTheBodyStartsBelowIt)
{
    // 48 points are 17 mm: far more than the 7.35 mm header band.
    TestDir dir;
    dir.createSjisFile(QStringLiteral("日記帳の題名.txt"), QStringLiteral("本"));
    AppSettings s = withHeader(true, false, false, false, true);
    // The 48-point memo size also applies to the title, so the title is far taller than the fixed
    // band.
    s.Memo.FontSize = 48;
    const Printed p = printNode(dir, s, KindMemo, QStringLiteral("日記帳の題名.txt"));
    QRectF title, body, separator;
    // Title and separator are found by their opening characters, and the body by its single
    // character. A word matching none of these is ignored.
    for (const PdfText::Word &w : PdfText::words(p.pdf)) {
        if (w.text.startsWith(QStringLiteral("日記帳")))
            title = w.boxMm;
        else if (w.text == QStringLiteral("本"))
            body = w.boxMm;
        else if (w.text.startsWith(QStringLiteral("-----")))
            separator = w.boxMm;
    }
    ASSERT_FALSE(title.isNull());
    ASSERT_FALSE(body.isNull());
    ASSERT_FALSE(separator.isNull());
    // Over 15 mm tall shows the title was drawn at full size rather than shrunk to fit the band.
    EXPECT_GT(title.height(), 15.0);
    // The body may start at most half a millimetre above the title's bottom, so the band must grow
    // with the title.
    EXPECT_GE(body.top(), title.bottom() - 0.5);
    // The separator keeps its place above the band's bottom (7.35 - 4.41 mm).
    EXPECT_NEAR(separator.top(), title.bottom() - (7.35 - 4.41), 1.0);

    // The title's glyphs reach below the band: there must be ink there, right of the
    // body's single character.
    constexpr int dpi = 100;
    const QImage page = PdfText::renderPage(p.pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // Converts millimetres to pixels at 100 dpi, truncating. For example, 10 mm gives int(10 × 100
    // / 25.4) = 39.
    const auto px = [](double mm) { return int(mm * dpi / 25.4); };
    int dark = 0;
    // Rows run from 1 mm below the nominal band down to 17 mm below the margin. Columns run from 5
    // mm right of the body to 20 mm short of the title's right edge. Pixels darker than mid-grey
    // are counted, and more than 50 means the glyphs were drawn there and not clipped at the band.
    for (int y = px(10 + 7.35 + 1); y < px(10 + 17); ++y)
        for (int x = px(body.right() + 5); x < px(title.right() - 20); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

TEST(TextReport, TwoHundredLinesSpanPagesEachLineOnceWithPageNumbers)
{
    TestDir dir;
    QString memo;
    // Each line carries a three-digit number, so i = 7 gives "行007 の内容". This lets lines be
    // counted and put in order from the extracted text.
    for (int i = 1; i <= 200; ++i)
        memo += QStringLiteral("行%1 の内容\r\n").arg(i, 3, 10, QLatin1Char('0'));
    dir.createSjisFile(QStringLiteral("long.txt"), memo);
    AppSettings s = withHeader(true, false, false, true, false);
    // At 12 points, 200 lines need at least three pages, which the ASSERT below requires before
    // pages are walked.
    s.Memo.FontSize = 12;
    const Printed p = printNode(dir, s, KindMemo, QStringLiteral("long.txt"));
    ASSERT_GE(p.pages, 3);
    QStringList seen;
    for (int page = 1; page <= p.pages; ++page) {
        const QString text = PdfText::text(p.pdf, page);
        // The word boundary after the number keeps page 1 from matching "P. 12". Whitespace
        // between "P." and the number is allowed because extraction may split them.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("P\\.\\s*%1\\b").arg(page)))) << page;
        // Numbers are gathered page by page in order, so the list is the printed order of lines
        // across the whole report.
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("行(\\d{3})")).globalMatch(text))
            seen.append(m.captured(1));
    }
    ASSERT_EQ(seen.size(), 200); // no line lost or printed twice at a page break
    // Comparing each position with i + 1 proves the order and rules out both repeats and gaps.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(seen.at(i).toInt(), i + 1);
    EXPECT_TRUE(PdfText::text(p.pdf, 1).contains(QStringLiteral("行001")));
    EXPECT_TRUE(PdfText::text(p.pdf, p.pages).contains(QStringLiteral("行200")));
}

TEST(TextReport, LongLinesWrapAtTheBandInsteadOfBeingCut)
{
    TestDir dir;
    QString line;
    // Sixty two-character pieces make a 120-character line: "語0" to "語9" repeated six times,
    // followed by "終わり".
    for (int i = 0; i < 60; ++i)
        line += QStringLiteral("語%1").arg(i % 10);
    dir.createSjisFile(QStringLiteral("wide.txt"), line + QStringLiteral("終わり"));
    const Printed p = printNode(dir, AppSettings(), KindMemo, QStringLiteral("wide.txt"));
    QString joined = p.text;
    // All whitespace is removed because extraction breaks the wrapped line where the band ends.
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(joined.contains(line + QStringLiteral("終わり")));
    // Two or more extracted lines show that the single source line was wrapped.
    EXPECT_GE(p.text.trimmed().split(u'\n').size(), 2);
    // No word may end past 200.5 mm from the paper's left edge, so nothing is drawn beyond the
    // band and cut off.
    for (const PdfText::Word &w : PdfText::words(p.pdf))
        EXPECT_LE(w.boxMm.right(), 200.5) << w.text.toStdString();
}

TEST(TextReport, TabsExpandInBytesWithTheMemoTabWidth)
{
    struct Case {
        QString line;
        int width;
        QString printed;
    };
    // Tabs pad to the next multiple of the width, counted in Shift-JIS bytes. "abc" is 3 bytes, so
    // width 4 adds one space. "あ" is 2 bytes, so it adds two. In "ab\tc\td" with width 3, the
    // first tab pads "ab" to 3, and the second pads "ab c" (4 bytes) to 6 with two spaces.
    const Case cases[] = {
        {QStringLiteral("abc\tX"), 4, QStringLiteral("abc X")},
        {QStringLiteral("あ\tX"), 4, QStringLiteral("あ  X")},      // a kanji is two bytes
        {QStringLiteral("ab\tc\td"), 3, QStringLiteral("ab c  d")},
        {QStringLiteral("abc\tX"), 0, QStringLiteral("abc\tX")},    // 0 leaves tabs alone
    };
    for (const Case &c : cases) {
        AppSettings s;
        s.MemoTabWidth = c.width;
        TListF report;
        // A fresh report and fresh settings per case keep one case's tab width and lines from
        // reaching the next.
        report.prepareHeader(s, QStringLiteral("n.txt"), QStringLiteral("/x/n.txt"));
        // A first line is placed ahead, so the tested line must be the second of exactly two,
        // which also checks the split on "\n".
        report.setMemo(QStringLiteral("first\n") + c.line, s);
        ASSERT_EQ(report.memoLines().size(), 2);
        EXPECT_EQ(report.memoLines().at(1), c.printed) << c.line.toStdString();
    }
    // And on paper, in a fixed-pitch 9-point font (half-width letters 4.5 points wide):
    // with width 8, "a\tb" puts b eight columns right of a.
    TestDir dir;
    dir.createSjisFile(QStringLiteral("t.txt"), QStringLiteral("a\tb"));
    AppSettings s;
    s.MemoTabWidth = 8;
    // A fixed-pitch font makes horizontal position proportional to column count, so the distance
    // from a to b can be predicted.
    s.Memo.FontName = QStringLiteral("ＭＳ ゴシック");
    const Printed p = printNode(dir, s, KindMemo, QStringLiteral("t.txt"));
    QMap<QString, double> left;
    for (const PdfText::Word &w : PdfText::words(p.pdf))
        left.insert(w.text, w.boxMm.left());
    ASSERT_TRUE(left.contains(QStringLiteral("a")) && left.contains(QStringLiteral("b")));
    // Eight columns of 4.5 points are 36 points, and 36 × 25.4 / 72 = 12.7 mm, checked within 0.6
    // mm.
    EXPECT_NEAR(left[QStringLiteral("b")] - left[QStringLiteral("a")], 8 * 4.5 * 25.4 / 72, 0.6);
}

// A UTF-8 memo with a byte-order mark prints as its text: the mark takes no place on the
// line (tabs are expanded in bytes from the line's start).
TEST(TextReport, AByteOrderMarkIsNotPrinted)
{
    TestDir dir;
    // The three mark bytes come first. If they counted toward the line, "ab" would end at byte 5
    // and the tab would pad to 8 with three spaces. The expected two spaces show counting starts
    // after the mark.
    dir.createFile(QStringLiteral("b.txt"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("ab\tX\n二行目").toUtf8());
    AppSettings s;
    s.MemoTabWidth = 4;
    TListF text;
    TListG picture;
    QString error;
    // fillFromFiles is called directly rather than through printNode, so the memo lines can be
    // read without writing a PDF.
    ASSERT_TRUE(NodePrint::fillFromFiles(text, picture, s, KindMemo, dir.file(QStringLiteral("b.txt")),
                                         QStringLiteral("b.txt"), &error))
        << error.toStdString();
    EXPECT_EQ(text.memoLines(), (QStringList{QStringLiteral("ab  X"), QStringLiteral("二行目")}));
}

TEST(TextReport, RichTextPrintsItsTextAndAnEmptyNodeStillGivesAPage)
{
    TestDir dir;
    // The RTF declares code page 932 and has a bold run of escaped bytes, then plain text and a
    // second paragraph. Only the expected words in the PDF are checked.
    dir.createFile(QStringLiteral("r.rtf"),
                   "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}"
                   "\\f0\\fs24 \\b \\'91\\'be\\'8e\\'9a\\b0  plain\\par second line\\par}");
    // Only the title switch is on, so the file name must appear as the title above the rich text.
    const Printed rich = printNode(dir, withHeader(true, false, false, false, false), KindRich, QStringLiteral("r.rtf"));
    EXPECT_EQ(rich.pages, 1);
    EXPECT_TRUE(rich.text.contains(QStringLiteral("太字"))) << rich.text.toStdString();
    EXPECT_TRUE(rich.text.contains(QStringLiteral("second line")));
    EXPECT_TRUE(rich.text.contains(QStringLiteral("r.rtf")));

    // An empty memo file still yields exactly one page.
    dir.createFile(QStringLiteral("empty.txt"));
    EXPECT_EQ(printNode(dir, AppSettings(), KindMemo, QStringLiteral("empty.txt")).pages, 1);
}

TEST(PictureReport, NameSizedPictureAndCommentWithNoHeaderWhateverTheOptions)
{
    TestDir dir;
    dir.createFile(QStringLiteral("絵/夜空.bmp"),
                   PictureFixtures::encoded(PictureFixtures::twoColour(QSize(200, 100), Qt::blue, Qt::yellow), "BMP"));
    dir.createSjisFile(QStringLiteral("絵/夜空.bmp.TMEM"), QStringLiteral("星の多い夜\r\n二行目のコメント"));
    // Every header switch is on, yet the picture report shows only the bare name: no full path,
    // page number, separator or date.
    const Printed p = printNode(dir, withHeader(true, true, true, true, true), KindImage, QStringLiteral("絵/夜空.bmp"));
    EXPECT_EQ(p.pages, 1);
    EXPECT_TRUE(p.text.contains(QStringLiteral("夜空.bmp")));
    EXPECT_FALSE(p.text.contains(dir.file(QStringLiteral("絵"))));
    EXPECT_FALSE(p.text.contains(QStringLiteral("P.")));
    EXPECT_FALSE(p.text.contains(QStringLiteral("----")));
    EXPECT_FALSE(p.text.contains(QStringLiteral("2024/01/05"))); // the date the text report would show
    // Exactly one embedded image, at its own 200 by 100 pixel size, shows the picture is drawn
    // once.
    const PdfText::Images images = PdfText::images(p.pdf);
    EXPECT_EQ(images.count, 1);
    EXPECT_EQ(images.firstSize, QSize(200, 100));

    // The comment starts 10 pixels below the picture: 20 + 100 + 10 pixels from the band's top.
    double commentTop = -1;
    for (const PdfText::Word &w : PdfText::words(p.pdf))
        if (w.text.startsWith(QStringLiteral("星")))
            commentTop = w.boxMm.top();
    // 130 pixels at 96 per inch are 130 × 25.4 / 96 ≈ 34.4 mm. This is added to the 10 mm margin
    // and allowed 1.5 mm either way.
    EXPECT_NEAR(commentTop, 10.0 + 130 * 25.4 / 96, 1.5);
}

TEST(PictureReport, APictureLargerThanThePageIsScaledDownKeepingItsProportions)
{
    TListG report;
    // A 4000 by 3000 blank picture with no comment. Only the computed layout is checked, so no PDF
    // is written.
    report.fill(QStringLiteral("big.jpg"), QImage(4000, 3000, QImage::Format_RGB32), QString());
    const QRectF r = report.pictureRectMm();
    EXPECT_NEAR(r.left(), 1.32, 0.01);
    // The top is 20 pixels at 96 per inch: 20 × 25.4 / 96 ≈ 5.29 mm from the band's top.
    EXPECT_NEAR(r.top(), 5.29, 0.01);
    EXPECT_LE(r.right(), 190.0 + 1e-6);
    EXPECT_LE(r.bottom(), 277.0 + 1e-6);
    // The aspect ratio stays 4:3 and the right edge reaches 190 mm, so width limits the scale.
    // About 188.7 mm wide gives about 141.5 mm high, well inside 277.
    EXPECT_NEAR(r.width() / r.height(), 4.0 / 3.0, 1e-6);
    EXPECT_NEAR(r.right(), 190.0, 1e-6); // as wide as the band allows

    TListG small;
    small.fill(QStringLiteral("s.bmp"), QImage(96, 48, QImage::Format_RGB32), QString());
    // A picture smaller than the band is not enlarged: its pixels map at 96 per inch, so 96 pixels
    // are 25.4 mm.
    EXPECT_NEAR(small.pictureRectMm().width(), 25.4, 1e-6); // 96 pixels are one inch
    // The comment's top is the picture height plus 30 pixels, 20 above and 10 below: (48 + 30) ×
    // 25.4 / 96 ≈ 20.64 mm.
    EXPECT_NEAR(small.commentTopMm(), (48 + 30) * 25.4 / 96, 1e-6);
}

TEST(PictureReport, ACommentBelowAPageHighPictureGoesOnTheNextPages)
{
    TestDir dir;
    dir.createFile(QStringLiteral("tall.bmp"),
                   PictureFixtures::encoded(PictureFixtures::twoColour(QSize(300, 1200), Qt::red, Qt::green), "BMP"));
    QString comment = QStringLiteral("最初のコメント\r\n");
    for (int i = 0; i < 120; ++i)
        comment += QStringLiteral("コメント行%1\r\n").arg(i);
    dir.createSjisFile(QStringLiteral("tall.bmp.TMEM"), comment + QStringLiteral("最後の行"));
    const Printed p = printNode(dir, AppSettings(), KindImage, QStringLiteral("tall.bmp"));
    ASSERT_GE(p.pages, 3);
    EXPECT_FALSE(PdfText::text(p.pdf, 1).contains(QStringLiteral("最初のコメント")));
    EXPECT_TRUE(PdfText::text(p.pdf, 2).contains(QStringLiteral("最初のコメント")));
    EXPECT_TRUE(PdfText::text(p.pdf, p.pages).contains(QStringLiteral("最後の行")));
}

TEST(NodePrint, OnlyMemosRichTextAndPicturesPrint)
{
    TestDir dir;
    dir.createDir(QStringLiteral("folder"));
    dir.createFile(QStringLiteral("other.doc"), "x");
    // Folders, OLE objects and unknown kinds each fail with the same fixed message, whatever path
    // is given.
    for (int kind : {KindFolder, KindOle, KindUnknown}) {
        TListF text;
        TListG picture;
        QString error;
        const QString path = dir.file(kind == KindFolder ? QStringLiteral("folder") : QStringLiteral("other.doc"));
        EXPECT_FALSE(NodePrint::fillFromFiles(text, picture, AppSettings(), kind, path, QStringLiteral("n"), &error));
        EXPECT_EQ(error, QStringLiteral("ﾉｰﾄﾞ印刷できません"));
    }
    // A memo whose file is gone does not print either.
    TListF text;
    TListG picture;
    QString error;
    EXPECT_FALSE(NodePrint::fillFromFiles(text, picture, AppSettings(), KindMemo, dir.file(QStringLiteral("gone.txt")),
                                          QStringLiteral("gone.txt"), &error));
}

TEST(NodePrint, APdfThatCannotBeWrittenIsAFailureAndLeavesNothing)
{
    TestDir dir;
    TListF text;
    // A header is prepared so the painter has content to draw, and the failure can come only from
    // the output path.
    text.prepareHeader(AppSettings(), QStringLiteral("n"), QStringLiteral("n"));
    QString error;
    const QString out = dir.file(QStringLiteral("no-such-folder/out.pdf"));
    // The lambda captures the report by reference. This works because writePdf runs while text is
    // still alive.
    EXPECT_FALSE(NodePrint::writePdf([&text](QPagedPaintDevice *d) { return text.print(d); }, out, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed write must leave no partial file at the target path.
    EXPECT_FALSE(dir.exists(QStringLiteral("no-such-folder/out.pdf")));
}

} // namespace
