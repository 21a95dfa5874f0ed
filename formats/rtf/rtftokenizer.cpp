/*
 * Splits RTF bytes into tokens, one per call to next(), until End is returned once the bytes run
 * out. Tokens are group braces, control words with an optional parameter clamped to int, control
 * symbols, hex-escaped bytes, \bin payloads and text runs. The only state is the byte array and
 * the read position m_pos, which each call moves forward. When m_codePage is nonzero, text runs
 * keep a lead byte together with the byte after it.
 */
#include "formats/rtf/rtftokenizer.h"

#include "formats/rtf/rtfcodepage.h"

#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Control words are at most 32 letters and their parameters fit a signed 32-bit
// number in every file that matters; longer runs are cut, not trusted.
constexpr int MaxWordLength = 32;
constexpr int MaxDigits = 10;

RtfToken token(RtfToken::Type type)
{
    RtfToken t;
    t.type = type;
    return t;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_bytes.size()) {
        const char c = m_bytes.at(m_pos);
        switch (c) {
        case '{':
            ++m_pos;
            return token(RtfToken::GroupStart);
        case '}':
            ++m_pos;
            return token(RtfToken::GroupEnd);
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            ++m_pos; // line ends between tokens carry no meaning
            continue;
        default: {
            RtfToken t = readText();
            // An empty run comes from line ends or other control bytes below space, which readText
            // drops.
            if (t.data.isEmpty())
                continue; // only line ends before the next brace or backslash
            return t;
        }
        }
    }
    return token(RtfToken::End);
}

RtfToken RtfTokenizer::readControl()
{
    ++m_pos; // the backslash
    RtfToken t;
    // A backslash as the last byte ends the stream instead of making a token.
    if (m_pos >= m_bytes.size())
        return token(RtfToken::End);
    const char c = m_bytes.at(m_pos);

    if (!isLetter(c)) {
        ++m_pos;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            t.type = RtfToken::Text;
            t.data = QByteArray(1, c);
            return t;
        case '\r':
        case '\n':
            t.type = RtfToken::ControlWord; // an escaped line end is a paragraph mark
            t.data = "par";
            return t;
        case '\t':
            t.type = RtfToken::ControlWord;
            t.data = "tab";
            return t;
        case '\'': {
            const int hi = m_pos < m_bytes.size() ? hexValue(m_bytes.at(m_pos)) : -1;
            const int lo = m_pos + 1 < m_bytes.size() ? hexValue(m_bytes.at(m_pos + 1)) : -1;
            // On a broken escape m_pos is already past the quote, so any hex-looking characters
            // after it are read as text.
            if (hi < 0 || lo < 0) {
                // A broken escape: keep what follows as ordinary text.
                t.type = RtfToken::ControlSymbol;
                t.symbol = '\'';
                return t;
            }
            m_pos += 2;
            t.type = RtfToken::HexByte;
            // For example, \'e9 gives 14 * 16 + 9 = 233.
            t.symbol = char(hi * 16 + lo);
            return t;
        }
        default:
            t.type = RtfToken::ControlSymbol;
            t.symbol = c;
            return t;
        }
    }

    t.type = RtfToken::ControlWord;
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && isLetter(m_bytes.at(m_pos)))
        ++m_pos;
    // Letters past the 32nd are consumed but left out of the name, so an over-long word still ends
    // at its last letter.
    t.data = m_bytes.mid(start, qMin<qsizetype>(m_pos - start, MaxWordLength));

    bool negative = false;
    // A minus counts only when a digit follows it; otherwise it is left to be read as text.
    if (m_pos + 1 < m_bytes.size() && m_bytes.at(m_pos) == '-' && isDigit(m_bytes.at(m_pos + 1))) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_bytes.size() && isDigit(m_bytes.at(m_pos))) {
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_bytes.size() && isDigit(m_bytes.at(m_pos))) {
            // Digits past the tenth are consumed but ignored, so the value cannot overflow qint64
            // before the clamp; \fs99999999999 reads 9999999999 and clamps to 2147483647.
            if (digits++ < MaxDigits)
                value = value * 10 + (m_bytes.at(m_pos) - '0');
            ++m_pos;
        }
        if (negative)
            value = -value;
        value = qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max()));
        t.param = int(value);
        t.hasParam = true;
    }
    // Only one space is taken, so any further spaces are text.
    if (m_pos < m_bytes.size() && m_bytes.at(m_pos) == ' ')
        ++m_pos; // the delimiting space belongs to the word

    if (t.data == "bin") {
        // A missing or negative count reads no bytes; mid and the qMin below keep a count past the
        // end inside the array.
        const qsizetype n = t.hasParam ? qMax(0, t.param) : 0;
        RtfToken bin;
        bin.type = RtfToken::Binary;
        bin.data = m_bytes.mid(m_pos, n);
        bin.param = t.param;
        bin.hasParam = t.hasParam;
        m_pos = qMin(m_bytes.size(), m_pos + n);
        return bin;
    }
    return t;
}

RtfToken RtfTokenizer::readText()
{
    RtfToken t;
    t.type = RtfToken::Text;
    while (m_pos < m_bytes.size()) {
        const uchar b = uchar(m_bytes.at(m_pos));
        if (b == '{' || b == '}' || b == '\\')
            break;
        // Tab is the only byte below space kept as text.
        if (b == '\r' || b == '\n' || (b < 0x20 && b != '\t')) {
            ++m_pos; // line ends and other control bytes are not text
            continue;
        }
        // The byte after a lead byte is taken whatever it is, so a trail byte equal to a brace or
        // backslash does not end the run; a lead byte in the last position is kept as a single
        // byte.
        if (m_codePage != 0 && RtfCodePage::isLeadByte(m_codePage, b) && m_pos + 1 < m_bytes.size()) {
            t.data += m_bytes.mid(m_pos, 2);
            m_pos += 2;
            continue;
        }
        t.data += char(b);
        ++m_pos;
    }
    return t;
}
