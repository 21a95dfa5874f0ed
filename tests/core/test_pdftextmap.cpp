// The text layer of written PDF files: which text a glyph drawn for several texts is
// named after, and the update appended to a PDF drawn on the program's PDF device, read
// back with poppler.

#include "print/pdfdevice.h"
#include "print/pdftextmap.h"
#include "support/pdftext.h"
#include "support/testdir.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPainter>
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

TEST(PdfTextMap, AGlyphDrawnForSeveralTextsIsNamedAfterOne)
{
    struct Case {
        const char *what;
        QStringList drawnFor;
        QString named;
    };
    const Case cases[] = {
        {"drawn for one text", {QStringLiteral("ffi")}, QStringLiteral("ffi")},
        {"a radical and its kanji", {QStringLiteral("⾏"), QStringLiteral("行")}, QStringLiteral("行")},
        {"a no-break space and a space", {QStringLiteral("\u00A0"), QStringLiteral(" ")}, QStringLiteral(" ")},
        {"a ligature first drawn for its letters", {QStringLiteral("ffi"), QStringLiteral("ﬃ")}, QStringLiteral("ffi")},
        {"a ligature first drawn for itself", {QStringLiteral("ﬃ"), QStringLiteral("ffi")}, QStringLiteral("ﬃ")},
        {"never drawn", {}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfTextMap::named(c.drawnFor), c.named) << c.what;
}

// A PDF drawn on the program's PDF device, one line of text per entry, and what the
// device noted about it.
struct Drawn {
    QByteArray pdf;
    PdfTextMap::DrawnText text;
};

Drawn drawnPdf(const QStringList &lines, const QFont &font)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfDevice device(&buffer);
    device.setResolution(300);
    {
        QPainter p(&device);
        p.setFont(font);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(100, 200 + 100 * i), lines.at(i));
    }
    return Drawn{buffer.data(), device.drawnText()};
}

QStringList textOf(const TestDir &dir, const QByteArray &pdf)
{
    const QString path = dir.file(QStringLiteral("t.pdf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(pdf);
    f.close();
    return PdfText::lines(path);
}

TEST(PdfTextMap, EveryGlyphDrawnIsNamedAfterTheTextItWasDrawnFor)
{
    TestDir dir;
    struct Line {
        const char *what;
        QString text;
    };
    const Line table[] = {
        // Ten kanji in a row whose radicals follow each other: Qt maps them as one range.
        {"kanji sharing their glyphs with radicals", QStringLiteral("行001 赤い四角の絵 長文")},
        {"kanji whose radicals follow each other", QStringLiteral("一丨丶丿乙亅二亠人儿")},
        {"punctuation sharing glyphs with look-alikes", QStringLiteral("中黒・〈括弧〉／｀～‘引用’ 戸口")},
        {"digits after Latin letters (substituted glyphs)", QStringLiteral("abc 4711 xyz")},
        {"digits after a hyphen inside a word", QStringLiteral("ABC-123_x")},
        {"ligatures", QStringLiteral("office affluent fine")},
        {"characters beyond U+FFFF", QStringLiteral("𠮷野家と𩸽")},
    };
    QStringList lines;
    for (const Line &l : table)
        lines.append(l.text);
    for (const char *family : {"Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans Mono CJK JP"}) {
        SCOPED_TRACE(family);
        const Drawn drawn = drawnPdf(lines, QFont(QString::fromLatin1(family), 12));
        ASSERT_NE(textOf(dir, drawn.pdf), lines); // the fault this mends, with these fonts
        const QByteArray fixed = PdfTextMap::corrected(drawn.pdf, drawn.text);
        EXPECT_TRUE(fixed.startsWith(drawn.pdf)); // appended: nothing written before moves
        const QStringList read = textOf(dir, fixed);
        ASSERT_EQ(read.size(), lines.size()) << read.join(u'|').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(read.at(i).toStdString(), lines.at(i).toStdString()) << table[i].what;
        EXPECT_EQ(PdfText::pageCount(dir.file(QStringLiteral("t.pdf"))), 1);
    }
}

TEST(PdfTextMap, NothingChangesWhereNothingNeedsIt)
{
    // Qt's own map already names these (no space: Qt names the space's glyph after the tab).
    const Drawn kana = drawnPdf({QStringLiteral("ひらがなとカタカナ")}, QFont(QStringLiteral("Noto Serif CJK JP"), 12));
    EXPECT_EQ(PdfTextMap::corrected(kana.pdf, kana.text), kana.pdf);

    const Drawn kanji = drawnPdf({QStringLiteral("行")}, QFont(QStringLiteral("Noto Serif CJK JP"), 12));
    ASSERT_NE(PdfTextMap::corrected(kanji.pdf, kanji.text), kanji.pdf);
    // Nothing noted, or noted for an object that is no font: left as Qt wrote it.
    EXPECT_EQ(PdfTextMap::corrected(kanji.pdf, {}), kanji.pdf);
    EXPECT_EQ(PdfTextMap::corrected(kanji.pdf, {{1, {{1, {QStringLiteral("x")}}}}}), kanji.pdf);
    // Bytes that are not laid out as expected are given back as they are.
    for (const QByteArray &odd : {QByteArray(), QByteArray("%PDF-1.4\nnot really"), kanji.pdf.left(kanji.pdf.size() / 2),
                                  kanji.pdf + "trailer\n<< /Prev 9 >>\nstartxref\n0\n%%EOF\n"})
        EXPECT_EQ(PdfTextMap::corrected(odd, kanji.text), odd);
}

} // namespace
