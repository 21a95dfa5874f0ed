/*
 * Turns a QTextDocument into RTF bytes plus a list of what could not be carried. Writer::run walks
 * the blocks. It writes "\pard" only when a block's paragraph words differ from the previous
 * block's. Each text fragment becomes a RunFormat, and writeFormatChange writes only the words
 * that differ from the run before. Fonts and colours enter their tables the first time a run uses
 * them, so the body is built first and writeHeader puts the tables in front afterwards.
 * m_needDelimiter, shared by every writing method, says whether a control word was just written
 * and plain text needs a space first.
 */
#include "formats/rtf/rtfwriter.h"

#include "base/sjiscodec.h"
#include "formats/rtf/rtfcodepage.h"
#include "formats/rtf/rtfformat.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace Rtf {

namespace {

// One font table entry. Two runs share an entry only when family and charset both agree, so one
// family met with two charsets is listed twice.
struct FontKey {
    QString family;
    int charset = ShiftJisCharset;
    bool operator==(const FontKey &o) const { return family == o.family && charset == o.charset; }
};

// The character format of a run as RTF states it.
struct RunFormat {
    int font = 0;
    // Font size in half points, as \fs takes it; 24 is 12 points, and it is kept when the font
    // gives neither a point nor a pixel size.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool strike = false;
    // Colour table indices; 0 is the auto colour, and a run without a brush keeps it.
    int foreground = 0;
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    QFont::Capitalization caps = QFont::MixedCase;
    // Copied from the run's font table entry; it chooses how writeText encodes the run's
    // characters.
    int charset = ShiftJisCharset;
};

// Compared byte for byte. paraFormat always adds words in the same order, so equal formats give
// equal bytes and share one \pard.
struct ParaFormat {
    QByteArray words; // the paragraph's words after "\pard"
    bool operator==(const ParaFormat &o) const { return words == o.words; }
};

class Writer
{
public:
    // m_base fills in whatever a run's font leaves unset, in fontIndex and runFormat.
    explicit Writer(const QTextDocument &doc) : m_doc(doc), m_base(doc.defaultFont()) {}
    WriteResult run();

private:
    int fontIndex(const QTextCharFormat &f);
    int colourIndex(const QColor &c);
    RunFormat runFormat(const QTextCharFormat &f);
    ParaFormat paraFormat(const QTextBlock &block);
    void checkBlock(const QTextBlock &block);
    void checkFragment(const QTextCharFormat &f);

    void writeHeader();
    void writeFormatChange(const RunFormat &next);
    void writeText(const QString &text, int charset);
    void word(const QByteArray &w);
    void word(const QByteArray &w, int param);
    void plain(char c);
    void report(const QString &name);

    const QTextDocument &m_doc;
    QFont m_base;
    QList<FontKey> m_fonts;
    QList<QColor> m_colours; // index 0 is "auto" and not stored here
    QByteArray m_out;
    // True right after a control word, where a following letter or digit would be read as part of
    // the word and a space would be eaten as its delimiter; plain() therefore puts a space first.
    bool m_needDelimiter = false;
    // The last run format written. Character properties carry across paragraphs because \pard
    // resets only paragraph properties, so the comparison in writeFormatChange spans blocks.
    RunFormat m_current;
    bool m_haveCurrent = false;
    // What report() gathers; run() returns it as WriteResult::notWritten.
    QStringList m_lost;
};

void Writer::report(const QString &name)
{
    // Each name is kept once, in the order first met, however many runs lose the same thing.
    if (!m_lost.contains(name))
        m_lost.append(name);
}

void Writer::word(const QByteArray &w)
{
    m_out += '\\';
    m_out += w;
    m_needDelimiter = true;
}

void Writer::word(const QByteArray &w, int param)
{
    word(w + QByteArray::number(param));
}

void Writer::plain(char c)
{
    // After \b, plain('x') gives "\b x"; the reader takes the space as the word's delimiter and
    // drops it.
    if (m_needDelimiter)
        m_out += ' ';
    m_needDelimiter = false;
    m_out += c;
}

int Writer::fontIndex(const QTextCharFormat &f)
{
    // Resolving against the document's default font gives the default family to runs that set
    // none; the first of families() is preferred over family().
    const QFont font = f.font().resolve(m_base);
    FontKey key;
    key.family = font.families().isEmpty() ? font.family() : font.families().constFirst();
    // A charset whose code page cannot be read back is not written: the run takes
    // Shift-JIS (its text still goes as "\uN" where Shift-JIS cannot hold it).
    if (f.hasProperty(FontCharsetProperty)) {
        const int codePage = RtfCodePage::forCharset(f.intProperty(FontCharsetProperty));
        if (codePage == 0 || RtfCodePage::isSupported(codePage))
            key.charset = f.intProperty(FontCharsetProperty);
    }
    // Linear search. A new key is appended, so its index is its place in the table: the empty
    // format registered by run() gets 0, and the next distinct family and charset gets 1.
    const qsizetype i = m_fonts.indexOf(key);
    if (i >= 0)
        return int(i);
    m_fonts.append(key);
    return int(m_fonts.size() - 1);
}

int Writer::colourIndex(const QColor &c)
{
    // Colours are compared through rgb(), which ignores alpha, so colours differing only in
    // transparency share an entry.
    const QColor rgb = c.toRgb();
    for (qsizetype i = 0; i < m_colours.size(); ++i)
        if (m_colours.at(i).rgb() == rgb.rgb())
            return int(i + 1);
    m_colours.append(rgb);
    return int(m_colours.size());
}

RunFormat Writer::runFormat(const QTextCharFormat &f)
{
    const QFont font = f.font().resolve(m_base);
    RunFormat r;
    r.font = fontIndex(f);
    r.charset = m_fonts.at(r.font).charset;
    // Point size wins. A pixel size is taken at 96 pixels per inch, so 16 px becomes 12 points and
    // 24 half points; 10.5 points gives 21.
    if (font.pointSizeF() > 0)
        r.halfPoints = qRound(font.pointSizeF() * 2);
    else if (font.pixelSize() > 0)
        r.halfPoints = qRound(font.pixelSize() * 72.0 / 96.0 * 2);
    r.bold = font.bold();
    r.italic = font.italic();
    r.underline = f.underlineStyle();
    // A spell-check underline is not kept, and a font's plain underline flag with no style becomes
    // a single underline.
    if (r.underline == QTextCharFormat::SpellCheckUnderline)
        r.underline = QTextCharFormat::NoUnderline;
    if (r.underline == QTextCharFormat::NoUnderline && font.underline())
        r.underline = QTextCharFormat::SingleUnderline;
    r.strike = font.strikeOut();
    if (f.foreground().style() != Qt::NoBrush)
        r.foreground = colourIndex(f.foreground().color());
    if (f.background().style() != Qt::NoBrush)
        r.background = colourIndex(f.background().color());
    r.vertical = f.verticalAlignment();
    // Only superscript and subscript are written; any other alignment falls back to normal.
    if (r.vertical != QTextCharFormat::AlignSuperScript && r.vertical != QTextCharFormat::AlignSubScript)
        r.vertical = QTextCharFormat::AlignNormal;
    r.caps = font.capitalization();
    // Only all-caps and small caps have words here; checkFragment reports lowercase and
    // capitalized as lost.
    if (r.caps != QFont::AllUppercase && r.caps != QFont::SmallCaps)
        r.caps = QFont::MixedCase;
    return r;
}

// Formats that RTF written here cannot carry.
void Writer::checkFragment(const QTextCharFormat &f)
{
    // These checks only report: the fragment is still written with whatever runFormat keeps.
    if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject)
        report(Lost::picture());
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        report(Lost::field());
    if (f.fontOverline() || f.textOutline().style() != Qt::NoPen)
        report(Lost::textEffect());
    if (f.hasProperty(QTextFormat::FontLetterSpacing) || f.hasProperty(QTextFormat::FontWordSpacing) ||
        f.hasProperty(QTextFormat::FontStretch))
        report(Lost::spacing());
    const QFont::Capitalization caps = f.font().capitalization();
    if (caps == QFont::AllLowercase || caps == QFont::Capitalize)
        report(Lost::textEffect());
}

void Writer::checkBlock(const QTextBlock &block)
{
    // A cursor at the block's start finds whether the block sits in a table cell.
    const QTextCursor at(block);
    if (at.currentTable())
        report(Lost::table());
    if (block.textList())
        report(Lost::list());
    const QTextBlockFormat bf = block.blockFormat();
    if (bf.background().style() != Qt::NoBrush)
        report(Lost::shading());
    if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        report(Lost::border());
    if (bf.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
        report(Lost::pageBreak());
}

ParaFormat Writer::paraFormat(const QTextBlock &block)
{
    const QTextBlockFormat bf = block.blockFormat();
    ParaFormat p;
    auto add = [&p](const char *w, int param) {
        p.words += '\\';
        p.words += w;
        p.words += QByteArray::number(param);
    };
    // Left alignment writes nothing, as RTF paragraphs start left aligned. Centre is tested before
    // right and justify.
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        p.words += "\\qc";
    else if (align & Qt::AlignRight)
        p.words += "\\qr";
    else if (align & Qt::AlignJustify)
        p.words += "\\qj";
    // Qt's indent levels are steps of the document's indent width.
    const qreal left = bf.leftMargin() + bf.indent() * m_doc.indentWidth();
    // Example: leftMargin 10 plus indent 2 with indentWidth 40 gives 90 pixels, written as \li in
    // twips.
    if (left != 0)
        add("li", pixelsToTwips(left));
    if (bf.rightMargin() != 0)
        add("ri", pixelsToTwips(bf.rightMargin()));
    if (bf.textIndent() != 0)
        add("fi", pixelsToTwips(bf.textIndent()));
    if (bf.topMargin() != 0)
        add("sb", pixelsToTwips(bf.topMargin()));
    if (bf.bottomMargin() != 0)
        add("sa", pixelsToTwips(bf.bottomMargin()));
    // Proportional 150 gives \sl360\slmult1 (150 × 240 / 100), and 100 percent writes nothing. A
    // minimum height gives a positive \sl and a fixed height a negative one, both with \slmult0.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (bf.lineHeight() != 100) {
            add("sl", qRound(bf.lineHeight() * 240.0 / 100.0));
            add("slmult", 1);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        add("sl", pixelsToTwips(bf.lineHeight()));
        add("slmult", 0);
        break;
    case QTextBlockFormat::FixedHeight:
        add("sl", -pixelsToTwips(bf.lineHeight()));
        add("slmult", 0);
        break;
    case QTextBlockFormat::LineDistanceHeight:
        // No word here carries extra leading between lines, so a non-zero distance is reported
        // instead.
        if (bf.lineHeight() != 0)
            report(Lost::spacing());
        break;
    default:
        break;
    }
    // Each tab's kind word goes before its \tx; a left tab has no kind word.
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            p.words += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            p.words += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            p.words += "\\tqdec";
        add("tx", pixelsToTwips(tab.position));
    }
    return p;
}

// Writes only the words for properties that differ from m_current. Font and size are also forced
// on the first call. Other properties start from RunFormat's defaults, which match the plain state
// RTF starts in, so a plain first run writes nothing for them.
void Writer::writeFormatChange(const RunFormat &n)
{
    RunFormat &c = m_current;
    const bool all = !m_haveCurrent;
    m_haveCurrent = true;
    if (all || n.font != c.font)
        word("f", n.font);
    if (all || n.halfPoints != c.halfPoints)
        word("fs", n.halfPoints);
    if (n.bold != c.bold)
        word(n.bold ? "b" : "b0");
    if (n.italic != c.italic)
        word(n.italic ? "i" : "i0");
    if (n.underline != c.underline) {
        switch (n.underline) {
        case QTextCharFormat::NoUnderline: word("ulnone"); break;
        case QTextCharFormat::DotLine: word("uld"); break;
        case QTextCharFormat::DashUnderline: word("uldash"); break;
        case QTextCharFormat::DashDotLine: word("uldashd"); break;
        case QTextCharFormat::DashDotDotLine: word("uldashdd"); break;
        case QTextCharFormat::WaveUnderline: word("ulwave"); break;
        default: word("ul"); break;
        }
    }
    if (n.strike != c.strike)
        word(n.strike ? "strike" : "strike0");
    // Index 0 writes \cf0, back to the auto colour.
    if (n.foreground != c.foreground)
        word("cf", n.foreground);
    if (n.background != c.background)
        word("highlight", n.background);
    if (n.vertical != c.vertical)
        word(n.vertical == QTextCharFormat::AlignSuperScript ? "super"
             : n.vertical == QTextCharFormat::AlignSubScript ? "sub"
                                                             : "nosupersub");
    if (n.caps != c.caps) {
        // Caps and small caps are separate toggles, so the old one is switched off before the new
        // one is turned on: going from small caps to all caps writes \scaps0\caps.
        if (c.caps == QFont::AllUppercase)
            word("caps0");
        else if (c.caps == QFont::SmallCaps)
            word("scaps0");
        if (n.caps == QFont::AllUppercase)
            word("caps");
        else if (n.caps == QFont::SmallCaps)
            word("scaps");
    }
    // Stored even when nothing was written, so the next run compares against this one.
    c = n;
}

// One character as the rich-edit control writes it: Shift-JIS bytes when the run's
// font is a Shift-JIS one and the character comes back the same, else "\uN?".
void Writer::writeText(const QString &text, int charset)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        switch (u) {
        // Escaped symbols and \~, \-, \_ end themselves, so no delimiter is owed after them.
        case u'\\': m_out += "\\\\"; m_needDelimiter = false; continue;
        case u'{': m_out += "\\{"; m_needDelimiter = false; continue;
        case u'}': m_out += "\\}"; m_needDelimiter = false; continue;
        case u'\t': word("tab"); continue;
        // U+2028, the line separator, becomes a line break inside the paragraph.
        case 0x2028: word("line"); continue;
        case 0x00A0: m_out += "\\~"; m_needDelimiter = false; continue;
        case 0x00AD: m_out += "\\-"; m_needDelimiter = false; continue;
        case 0x2011: m_out += "\\_"; m_needDelimiter = false; continue;
        // The object placeholder character is left out of the text and reported as a lost picture.
        case QChar::ObjectReplacementCharacter: report(Lost::picture()); continue;
        default: break;
        }
        if (u < 0x20) {
            // Control characters have no place in RTF text: left out, and said so.
            report(Lost::controlCharacters());
            continue;
        }
        // DEL goes the way of other characters below: as a byte it would depend on the
        // code page's reading of 0x7F.
        if (u < 0x7F) {
            plain(char(u));
            continue;
        }
        // A surrogate pair is taken as one character so the Shift-JIS attempt sees the whole code
        // point; a lone surrogate goes alone.
        const qsizetype len = (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString one = text.mid(i, len);
        if (charset == ShiftJisCharset) {
            const Sjis::Encoded e = Sjis::encode(one);
            if (e.ok && Sjis::decode(e.bytes) == one) {
                for (const char b : e.bytes) {
                    m_out += "\\'";
                    // Each byte becomes \'hh in lower-case hex.
                    m_out += QByteArray(1, b).toHex();
                }
                m_needDelimiter = false;
                i += len - 1;
                continue;
            }
        }
        for (qsizetype k = 0; k < len; ++k) {
            const int unit = text.at(i + k).unicode();
            word("u", unit > 32767 ? unit - 65536 : unit);
            m_out += '?';
            m_needDelimiter = false;
        }
        // Skips the low surrogate already written with its high one.
        i += len - 1;
    }
}

void Writer::writeHeader()
{
    // The prologue is the same for every document; \deff0 names the base font that run()
    // registered first.
    m_out += "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041\\deflangfe1041{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{";
        word("f", int(i));
        word("fnil");
        word("fcharset", m_fonts.at(i).charset);
        // The explicit space ends \fcharset, so a family name starting with a digit is not read as
        // its parameter; writeText then escapes braces and backslashes in the name.
        m_out += ' ';
        m_needDelimiter = false;
        writeText(m_fonts.at(i).family, m_fonts.at(i).charset);
        m_out += ";}";
        m_needDelimiter = false;
    }
    m_out += "}\r\n";
    // When no run used a colour the table is left out, and no \cf or \highlight was written at
    // all.
    if (!m_colours.isEmpty()) {
        m_out += "{\\colortbl ;";
        for (const QColor &c : m_colours)
            m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                     QByteArray::number(c.blue()) + ';';
        m_out += "}\r\n";
    }
    // Ends on a control word without a delimiter; run() set m_needDelimiter for this before the
    // body was written.
    m_out += "\\viewkind4\\uc1";
}

// The body is written first, filling the font and colour tables in the order they
// are met; the header with the tables then goes in front of it.
WriteResult Writer::run()
{
    fontIndex(QTextCharFormat()); // the default font is \f0
    m_needDelimiter = true;       // the body follows "\uc1"
    bool first = true;
    ParaFormat previous;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        checkBlock(block);
        const ParaFormat para = paraFormat(block);
        // The first block always gets \pard and \lang. Later blocks get \pard only when their
        // words change, so a stretch of like paragraphs shares one \pard.
        if (first || !(para == previous)) {
            word("pard");
            m_out += para.words;
            if (first)
                word("lang", 1041);
        }
        first = false;
        previous = para;

        // Stays true when the block has no fragments or only empty ones.
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().isEmpty())
                continue;
            empty = false;
            const QTextCharFormat f = fragment.charFormat();
            checkFragment(f);
            const RunFormat r = runFormat(f);
            // Format words go out before the fragment's text, and the text is encoded for the
            // charset of the run's font.
            writeFormatChange(r);
            writeText(fragment.text(), r.charset);
        }
        if (empty)
            writeFormatChange(runFormat(block.charFormat())); // the height of an empty line
        // Every block, the last one too, ends in \par plus CRLF; the line break ends the word, so
        // no space is owed.
        word("par");
        m_out += "\r\n";
        m_needDelimiter = false;
    }
    m_out += "}\r\n";

    // The body is set aside and the header is written into the emptied buffer, since the font and
    // colour tables are complete only now.
    const QByteArray body = m_out;
    m_out.clear();
    writeHeader();
    return WriteResult{m_out + body, m_lost};
}

} // namespace

WriteResult write(const QTextDocument &doc)
{
    // A new Writer per call, so tables, current format and lost list start empty each time.
    Writer writer(doc);
    return writer.run();
}

} // namespace Rtf
