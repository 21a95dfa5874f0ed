// The text layer of written PDF files: which character a glyph shared by several is
// named after, checked on the installed CJK fonts, and the update appended to a PDF
// Qt wrote, read back with poppler.

#include "base/fontchoice.h"
#include "print/fontcmap.h"
#include "print/pdftextmap.h"
#include "support/pdftext.h"
#include "support/testdir.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

TEST(PdfTextMap, ASharedGlyphIsNamedAfterTheCharacterShiftJisHolds)
{
    struct Case {
        const char *what;
        QList<char32_t> sharing;
        char32_t named;
    };
    const Case cases[] = {
        {"kanji over its radical", {0x2F8F, 0x884C}, 0x884C},
        {"kanji over a supplement radical", {0x2ED1, 0x9577}, 0x9577},
        {"ideographic space over em space", {0x2003, 0x3000}, 0x3000},
        {"space over tab and no-break space", {0x09, 0x20, 0xA0}, 0x20},
        {"full-width tilde over wave dash", {0x301C, 0xFF5E}, 0xFF5E},
        {"both held: the unified kanji", {0x9686, 0xF9DC}, 0x9686},
        {"neither held: an ideograph over a radical", {0x2E8D, 0x2D544}, 0x2D544},
        {"neither held nor a radical: the lowest", {0x2012, 0x2013}, 0x2012},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfTextMap::preferred(c.sharing), c.named) << c.what;
}

TEST(PdfTextMap, EveryCharacterOfJapaneseTextNamesItselfInTheInstalledFonts)
{
    // These share their glyphs with radicals or look-alikes of lower code in CJK fonts.
    const QString text = QStringLiteral("行赤角長文戸口一丨丶丿乙亅二亠人儿　・〈〉／｀～‘ ");
    const QStringList fonts{QStringLiteral("NotoSansCJKjp-Regular"), QStringLiteral("NotoSerifCJKjp-Regular"),
                            QStringLiteral("NotoSansMonoCJKjp-Regular")};
    for (const QString &font : fonts) {
        SCOPED_TRACE(font.toStdString());
        QList<char32_t> codes;
        for (char32_t c : text.toUcs4())
            codes.append(c);
        const QHash<char32_t, QList<char32_t>> sharing = FontCmap::sharedGlyphs(font.toLatin1(), codes);
        ASSERT_EQ(sharing.size(), codes.size()) << "the font is not installed";
        // The font really draws 行 with the radical's glyph: otherwise this shows nothing.
        EXPECT_TRUE(sharing.value(U'行').contains(0x2F8F));
        EXPECT_TRUE(sharing.value(U'　').contains(0x2003));
        for (char32_t c : codes)
            EXPECT_EQ(PdfTextMap::preferred(sharing.value(c)), c) << QString::fromUcs4(&c, 1).toStdString();
    }
    EXPECT_TRUE(FontCmap::sharedGlyphs("NoSuchFont-Regular", {U'a'}).isEmpty());
}

// A PDF as Qt writes it, one line of text per entry.
QByteArray qtPdf(const QStringList &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QPainter p(&writer);
        p.setFont(FontChoice::viewFont(QStringLiteral("ＭＳ 明朝"), 12));
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(100, 200 + 100 * i), lines.at(i));
    }
    return buffer.data();
}

QStringList textOf(const TestDir &dir, const QByteArray &pdf)
{
    const QString path = dir.file(QStringLiteral("t.pdf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(pdf);
    f.close();
    QStringList lines = PdfText::text(path).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

TEST(PdfTextMap, AQtPdfGetsAnUpdateThatNamesTheTextsOwnCharacters)
{
    TestDir dir;
    // Ten kanji in a row whose radicals follow each other: Qt maps them as one range.
    const QStringList lines{QStringLiteral("行001 赤い四角の絵 長文"), QStringLiteral("一丨丶丿乙亅二亠人儿"),
                            QStringLiteral("中黒・〈括弧〉／｀～‘引用’ 戸")};
    const QByteArray original = qtPdf(lines);
    ASSERT_NE(textOf(dir, original), lines); // the fault this mends, with these fonts
    const QByteArray fixed = PdfTextMap::corrected(original);
    EXPECT_TRUE(fixed.startsWith(original)); // appended: nothing written before moves
    EXPECT_EQ(textOf(dir, fixed), lines);
    EXPECT_EQ(PdfText::pageCount(dir.file(QStringLiteral("t.pdf"))), 1);
}

TEST(PdfTextMap, NothingChangesWhereNothingNeedsIt)
{
    // (No space: Qt names the space's glyph after the tab.)
    const QByteArray latin = qtPdf({QStringLiteral("plain-text.123"), QStringLiteral("ひらがなとカタカナ")});
    EXPECT_EQ(PdfTextMap::corrected(latin), latin);

    const QByteArray kanji = qtPdf({QStringLiteral("行")});
    // A font no lookup knows is left as Qt wrote it.
    const auto unknown = [](const QByteArray &, const QList<char32_t> &) { return QHash<char32_t, QList<char32_t>>(); };
    EXPECT_EQ(PdfTextMap::corrected(kanji, unknown), kanji);
    // Bytes that are not laid out as expected are given back as they are.
    for (const QByteArray &odd : {QByteArray(), QByteArray("%PDF-1.4\nnot really"), kanji.left(kanji.size() / 2),
                                  kanji + "trailer\n<< /Prev 9 >>\nstartxref\n0\n%%EOF\n"})
        EXPECT_EQ(PdfTextMap::corrected(odd), odd);
}

} // namespace
