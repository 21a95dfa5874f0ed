/*
 * Reads the cross-reference table and trailer of a PDF laid out as Qt writes it, finds each drawn
 * font's ToUnicode stream, and parses its bfchar and bfrange blocks into a code-to-text map. It
 * then overwrites the entries whose drawn text differs and appends the rewritten maps as an
 * incremental update. readLayout, objectHead and plainStream find the bytes; parseMap, correctMap
 * and writeMap turn them into a TextMap and back; preferred and named pick one text for a code
 * drawn for several. A step that meets an unexpected shape skips that font or gives back the input
 * untouched.
 */
#include "print/pdftextmap.h"

#include "base/sjiscodec.h"

#include <QMap>
#include <QRegularExpression>

#include <optional>

namespace PdfTextMap {

namespace {

bool isControl(char32_t c)
{
    // C0 controls, DEL and the C1 range: U+0009 and U+0085 count, U+00A0 does not.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool isRadicalOrStroke(char32_t c)
{
    // Covers U+2E80 to U+2FDF, which takes in the radical blocks, and the CJK strokes block U+31C0
    // to U+31EF.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF);
}

bool shiftJisHolds(char32_t c)
{
    // Holds only when encoding succeeds and decoding those bytes gives back the same single
    // character; one that encodes but reads back as another does not count.
    const QString text = QString::fromUcs4(&c, 1);
    const Sjis::Encoded encoded = Sjis::encode(text);
    // Exactly: the wave dash is encoded as the full-width tilde and read back as that.
    return encoded.ok && Sjis::decode(encoded.bytes) == text;
}

int rank(char32_t c)
{
    // Lower is better for preferred. Controls are tested first, so a control ranks 2 even if
    // Shift-JIS holds it, while a radical Shift-JIS holds ranks 0, because the radical test comes
    // last.
    if (isControl(c))
        return 2;
    if (shiftJisHolds(c))
        return 0;
    return isRadicalOrStroke(c) ? 2 : 1;
}

// ---- the file's layout: the cross-reference table and the trailer ----

struct Layout {
    // Only entries marked in use ("n") are recorded; free entries are left out.
    QMap<int, qsizetype> offsets; // object number -> where "N G obj" starts
    int size = 0;
    QByteArray root, info; // "N G R"
    qsizetype xrefStart = 0;
};

// Splits bytes [from, to) at whitespace only, so "  12 0 obj" gives "12", "0", "obj", while
// delimiters such as '<' stay inside tokens.
QList<QByteArray> tokens(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    QList<QByteArray> out;
    qsizetype i = from;
    while (i < to) {
        while (i < to && QChar::isSpace(uchar(bytes.at(i))))
            ++i;
        const qsizetype start = i;
        while (i < to && !QChar::isSpace(uchar(bytes.at(i))))
            ++i;
        if (i > start)
            out.append(bytes.mid(start, i - start));
    }
    return out;
}

std::optional<Layout> readLayout(const QByteArray &pdf)
{
    Layout layout;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return std::nullopt;
    // The table's offset must appear within the 31 bytes after the last "startxref" keyword.
    const QList<QByteArray> at = tokens(pdf, startxref + 9, qMin(pdf.size(), startxref + 40));
    bool ok = false;
    layout.xrefStart = at.isEmpty() ? -1 : at.first().toLongLong(&ok);
    if (!ok || layout.xrefStart < 0 || !pdf.mid(layout.xrefStart).startsWith("xref"))
        return std::nullopt;
    const qsizetype trailer = pdf.indexOf("trailer", layout.xrefStart);
    // The first "trailer" after the table must come before startxref, or the layout is rejected.
    if (trailer < 0 || trailer > startxref)
        return std::nullopt;
    const QList<QByteArray> table = tokens(pdf, layout.xrefStart + 4, trailer);
    // Subsections run "first count" followed by count triples of offset, generation and type; "0
    // 3" followed by nine tokens covers objects 0 to 2. A count that overruns the tokens rejects
    // the file.
    for (qsizetype i = 0; i + 1 < table.size();) {
        const int first = table.at(i).toInt(&ok);
        const int count = ok ? table.at(i + 1).toInt(&ok) : 0;
        if (!ok || i + 2 + 3 * qsizetype(count) > table.size())
            return std::nullopt;
        for (int k = 0; k < count; ++k) {
            const QByteArray &type = table.at(i + 2 + 3 * k + 2);
            if (type == "n")
                layout.offsets.insert(first + k, table.at(i + 2 + 3 * k).toLongLong());
        }
        i += 2 + 3 * qsizetype(count);
    }
    const QByteArray dict = pdf.mid(trailer, startxref - trailer);
    // A file that was updated before has older tables: not the layout this expects.
    if (dict.contains("/Prev"))
        return std::nullopt;
    // Gives the first capture of the pattern in the trailer dictionary, or empty bytes when it
    // does not match.
    const auto field = [&dict](const char *pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(dict)).captured(1).toLatin1();
    };
    layout.size = field("/Size\\s+(\\d+)").toInt();
    layout.root = field("/Root\\s+(\\d+\\s+\\d+\\s+R)");
    layout.info = field("/Info\\s+(\\d+\\s+\\d+\\s+R)");
    // Size must be positive and Root present; Info is optional and stays empty when absent.
    if (layout.size <= 0 || layout.root.isEmpty())
        return std::nullopt;
    return layout;
}

// The dictionary part of an object: from its start to its stream or its end.
QByteArray objectHead(const QByteArray &pdf, qsizetype offset)
{
    const qsizetype end = pdf.indexOf("endobj", offset);
    if (end < 0)
        return {};
    // The first "stream" is searched from the object's start; one beyond endobj belongs to a later
    // object, so the head then runs to endobj.
    qsizetype stream = pdf.indexOf("stream", offset);
    if (stream < 0 || stream > end)
        stream = end;
    return pdf.mid(offset, stream - offset);
}

// The bytes of an unfiltered stream object with a direct length.
std::optional<QByteArray> plainStream(const QByteArray &pdf, qsizetype offset)
{
    const QByteArray head = objectHead(pdf, offset);
    if (head.contains("/Filter"))
        return std::nullopt;
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?")).match(QString::fromLatin1(head));
    // Capture 2 matches an indirect "N G R" length, which is rejected because its value lives in
    // another object.
    if (!length.hasMatch() || !length.captured(2).isEmpty())
        return std::nullopt;
    // The head ends just where the keyword starts; after it, CRLF or LF must follow, and a lone CR
    // is rejected.
    qsizetype data = offset + head.size();
    if (!pdf.mid(data).startsWith("stream"))
        return std::nullopt;
    data += 6;
    if (pdf.mid(data, 2) == "\r\n")
        data += 2;
    else if (pdf.mid(data, 1) == "\n")
        data += 1;
    else
        return std::nullopt;
    const qsizetype size = length.captured(1).toLongLong();
    // All Length bytes must lie inside the file.
    if (data + size > pdf.size())
        return std::nullopt;
    return pdf.mid(data, size);
}

// ---- the map itself ----

struct TextMap {
    QMap<uint, QString> entries; // character code (CID) -> the text it stands for
    // Hex digits of the codes, taken from the first code parsed; 4 digits means two-byte codes.
    int codeDigits = 4;
};

QString fromHex(const QByteArray &hex, bool *ok)
{
    QString text;
    *ok = hex.size() % 4 == 0 && !hex.isEmpty();
    for (qsizetype i = 0; *ok && i < hex.size(); i += 4)
        text.append(QChar(char16_t(hex.mid(i, 4).toUShort(ok, 16))));
    return text;
}

std::optional<TextMap> parseMap(const QByteArray &cmap)
{
    // Tokens: <hex>, [, ], and words; nothing else matters here.
    QList<QByteArray> list;
    for (qsizetype i = 0; i < cmap.size();) {
        const char c = cmap.at(i);
        if (c == '<') {
            const qsizetype end = cmap.indexOf('>', i);
            if (end < 0)
                return std::nullopt;
            // The token keeps its brackets. A "<<" dictionary opener becomes one token reaching to
            // the first '>', and isHex then ignores it.
            list.append(cmap.mid(i, end - i + 1));
            i = end + 1;
        } else if (c == '[' || c == ']') {
            list.append(QByteArray(1, c));
            ++i;
        } else if (QChar::isSpace(uchar(c))) {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < cmap.size() && !QChar::isSpace(uchar(cmap.at(i))) && !QByteArray("<[]").contains(cmap.at(i)))
                ++i;
            list.append(cmap.mid(start, i - start));
        }
    }
    const auto isHex = [](const QByteArray &t) { return t.startsWith('<') && !t.startsWith("<<"); };
    const auto hexOf = [](const QByteArray &t) { return t.mid(1, t.size() - 2); };
    TextMap map;
    bool digitsSeen = false;
    // The first code read sets codeDigits, so "<0003>" gives 4 digits and code 3.
    const auto codeOf = [&](const QByteArray &t, bool *ok) {
        const QByteArray hex = hexOf(t);
        if (!digitsSeen) {
            map.codeDigits = int(hex.size());
            digitsSeen = true;
        }
        return hex.toUInt(ok, 16);
    };
    // Tokens outside bfchar and bfrange blocks, including the codespace range, are skipped and
    // never set codeDigits.
    enum { None, Chars, Ranges } mode = None;
    for (qsizetype i = 0; i < list.size();) {
        const QByteArray &t = list.at(i);
        if (t == "beginbfchar" || t == "beginbfrange" || t == "endbfchar" || t == "endbfrange") {
            mode = t == "beginbfchar" ? Chars : t == "beginbfrange" ? Ranges : None;
            ++i;
            continue;
        }
        if (mode == None) {
            ++i;
            continue;
        }
        bool ok = false;
        if (mode == Chars) {
            if (i + 1 >= list.size() || !isHex(t) || !isHex(list.at(i + 1)))
                return std::nullopt;
            const uint code = codeOf(t, &ok);
            const QString text = ok ? fromHex(hexOf(list.at(i + 1)), &ok) : QString();
            if (!ok)
                return std::nullopt;
            map.entries.insert(code, text);
            i += 2;
            continue;
        }
        // A range needs a low code, a high code not below it, and then either an array or one
        // destination.
        if (i + 2 >= list.size() || !isHex(t) || !isHex(list.at(i + 1)))
            return std::nullopt;
        const uint low = codeOf(t, &ok);
        const uint high = ok ? codeOf(list.at(i + 1), &ok) : 0;
        if (!ok || high < low)
            return std::nullopt;
        if (list.at(i + 2) == "[") {
            i += 3;
            // The array must give one hex text for each code from low to high, followed by "]".
            for (uint code = low; code <= high; ++code, ++i) {
                if (i >= list.size() || !isHex(list.at(i)))
                    return std::nullopt;
                map.entries.insert(code, fromHex(hexOf(list.at(i)), &ok));
                if (!ok)
                    return std::nullopt;
            }
            if (i >= list.size() || list.at(i) != "]")
                return std::nullopt;
            ++i;
        } else {
            // One destination: each further code adds one to its last unit.
            QString text = fromHex(hexOf(list.at(i + 2)), &ok);
            if (!ok)
                return std::nullopt;
            // <0010> <0012> <0041> gives 0x10 "A", 0x11 "B" and 0x12 "C"; only the last UTF-16
            // unit is raised, with no carry into earlier units.
            for (uint code = low; code <= high; ++code) {
                map.entries.insert(code, text);
                text.back() = QChar(char16_t(text.back().unicode() + 1));
            }
            i += 3;
        }
    }
    // A stream with no blocks parses to an empty map of 4-digit codes.
    return map;
}

QByteArray hexOf(uint value, int digits)
{
    // hexOf(0x1A, 4) gives "001A"; a value wider than digits is not cut.
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

QByteArray hexOf(const QString &text)
{
    QByteArray hex;
    for (QChar unit : text)
        hex += hexOf(unit.unicode(), 4);
    return hex;
}

QByteArray writeMap(const TextMap &map)
{
    // Every entry is written back as a single bfchar pair, so ranges read in come out expanded;
    // the codespace spans 0 to all F's at the code width.
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n";
    out += '<' + hexOf(0, map.codeDigits) + "> <" + QByteArray(map.codeDigits, 'F') + ">\n";
    out += "endcodespacerange\n";
    // At most 100 entries in a block.
    const QList<uint> codes = map.entries.keys();
    // Codes come out in ascending order; 250 codes make blocks of 100, 100 and 50.
    for (qsizetype start = 0; start < codes.size(); start += 100) {
        const qsizetype n = qMin<qsizetype>(100, codes.size() - start);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = start; k < start + n; ++k)
            out += '<' + hexOf(codes.at(k), map.codeDigits) + "> <" + hexOf(map.entries.value(codes.at(k))) + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// Gives each code drawn the text it was drawn for; true when any entry changed.
bool correctMap(TextMap &map, const QMap<uint, QStringList> &drawn)
{
    // A code drawn but absent from the map is added; entries for codes not drawn stay as they
    // were; a code whose chosen name is empty is passed over.
    bool changed = false;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        const QString text = named(it.value());
        if (text.isEmpty())
            continue;
        const auto entry = map.entries.find(it.key());
        if (entry != map.entries.end() && *entry == text)
            continue;
        map.entries.insert(it.key(), text);
        changed = true;
    }
    return changed;
}

} // namespace

char32_t preferred(const QList<char32_t> &sharing)
{
    // Rank 3 is worse than any real rank, so the first character is always taken; an empty list
    // gives 0. Among equal ranks the lowest code point wins.
    char32_t best = 0;
    int bestRank = 3;
    for (char32_t c : sharing) {
        const int r = rank(c);
        if (r < bestRank || (r == bestRank && c < best)) {
            best = c;
            bestRank = r;
        }
    }
    return best;
}

QString named(const QStringList &drawnFor)
{
    // An empty list gives an empty string, which callers treat as nothing to name.
    if (drawnFor.size() <= 1)
        return drawnFor.value(0);
    QList<char32_t> single;
    for (const QString &text : drawnFor) {
        const QList<uint> ucs = text.toUcs4();
        // A text of two or more code points, as for a ligature, settles it: the first drawn is
        // named.
        if (ucs.size() != 1)
            return drawnFor.first();
        single.append(ucs.first());
    }
    const char32_t best = preferred(single);
    return QString::fromUcs4(&best, 1);
}

QByteArray corrected(const QByteArray &pdf, const DrawnText &drawn)
{
    const std::optional<Layout> layout = readLayout(pdf);
    if (!layout)
        return pdf;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+(\\d+)\\s+R"));

    QMap<int, QByteArray> replaced; // object number -> its new text map
    QMap<int, int> generations;
    // Fonts are keyed by the object number of their font dictionary; a font not in the table is
    // passed over.
    for (auto font = drawn.cbegin(); font != drawn.cend(); ++font) {
        if (!layout->offsets.contains(font.key()))
            continue;
        const QRegularExpressionMatch map =
            toUnicode.match(QString::fromLatin1(objectHead(pdf, layout->offsets.value(font.key()))));
        if (!map.hasMatch())
            continue;
        const int object = map.captured(1).toInt();
        // A map two fonts share is rewritten only for the first font, in key order, that reaches
        // it.
        if (replaced.contains(object) || !layout->offsets.contains(object))
            continue;
        const std::optional<QByteArray> stream = plainStream(pdf, layout->offsets.value(object));
        if (!stream)
            continue;
        std::optional<TextMap> parsed = parseMap(*stream);
        // Only maps with a changed entry are rewritten, so a file needing no change comes back as
        // it was.
        if (!parsed || !correctMap(*parsed, font.value()))
            continue;
        replaced.insert(object, writeMap(*parsed));
        generations.insert(object, map.captured(2).toInt());
    }
    if (replaced.isEmpty())
        return pdf;

    // An update appended to the file: the new maps, a table naming where they are, and a
    // trailer pointing back at the original table. Nothing already written moves.
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QMap<int, qsizetype> at;
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
        at.insert(it.key(), out.size());
        // Reusing the object's number and generation makes the new object supersede the old one
        // through the appended table.
        out += QByteArray::number(it.key()) + ' ' + QByteArray::number(generations.value(it.key())) + " obj\n";
        out += "<< /Length " + QByteArray::number(it.value().size()) + " >>\nstream\n";
        out += it.value();
        out += "\nendstream\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n";
    for (auto it = at.cbegin(); it != at.cend(); ++it) {
        out += QByteArray::number(it.key()) + " 1\n";
        // Each entry is the 20 bytes the format fixes: a 10-digit offset, a space, a 5-digit
        // generation, a space, "n", a space and a newline.
        out += QByteArray::number(it.value()).rightJustified(10, '0') + ' '
             + QByteArray::number(generations.value(it.key())).rightJustified(5, '0') + " n \n";
    }
    // Size stays at least one past the highest object number; Prev points back to the original
    // table, so readers still find every object that was not replaced.
    out += "trailer\n<< /Size " + QByteArray::number(qMax(layout->size, at.lastKey() + 1)) + " /Root " + layout->root;
    if (!layout->info.isEmpty())
        out += " /Info " + layout->info;
    out += " /Prev " + QByteArray::number(layout->xrefStart) + " >>\nstartxref\n" + QByteArray::number(xref)
         + "\n%%EOF\n";
    return out;
}

} // namespace PdfTextMap
