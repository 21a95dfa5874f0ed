/*
 * Builds result-list text in one growing buffer per encoding. node stores the node's part of each
 * line, hit writes one line per hit, and line writes lines of its own. In each case, room16 or
 * room8 first makes space for the worst-case length, and the writer then moves m_used to where it
 * stopped. takeText or takeUtf8 hands over what was written and starts a fresh block, so one
 * HitLines serves a whole run.
 */
#include "search/hitlines.h"

#include <algorithm>

namespace {

template <typename Char>
void appendNumber(qsizetype n, Char *&out)
{
    // Twenty places hold any 64-bit unsigned value. Digits are written from the end backwards, so
    // 305 becomes '5', '0', '3' at the tail and is copied out as "305". A negative n is written as
    // 0.
    Char digits[20];
    Char *d = digits + 20;
    qulonglong v = qulonglong(n < 0 ? 0 : n);
    do {
        *--d = Char('0' + v % 10);
        v /= 10;
    } while (v);
    out = std::copy(d, digits + 20, out);
}

// UTF-8 of text into out, which has room for three bytes a unit. Result lines are
// mostly Japanese: Qt's encoder, quick on ASCII, takes several times longer on them.
char *toUtf8(QStringView text, char *out)
{
    // Three bytes a UTF-16 unit always suffice: a surrogate pair is two units and gives four
    // bytes.
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000) {
            const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            *out++ = '?'; // half of a pair on its own, as QString::toUtf8 writes it
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

void HitLines::makeRoom()
{
    // A little more than a block: the line that fills it goes in without growing it.
    m_used = 0;
    // With room 4096 this is 5120 bytes, or 2560 UTF-16 units. With room 0 the block starts empty
    // and room16 or room8 grow it on first use.
    const qsizetype bytes = m_room + m_room / 4;
    if (m_encoding == Encoding::Utf16)
        m_text.resize(bytes / 2);
    else
        m_utf8.resize(bytes);
}

char16_t *HitLines::room16(qsizetype n)
{
    // Grows to at least double, so a run of small appends is not resized each time. m_used itself
    // is left to the caller.
    if (m_used + n > m_text.size())
        m_text.resize(std::max(m_text.size() * 2, m_used + n));
    return reinterpret_cast<char16_t *>(m_text.data()) + m_used;
}

char *HitLines::room8(qsizetype n)
{
    if (m_used + n > m_utf8.size())
        m_utf8.resize(std::max(m_utf8.size() * 2, m_used + n));
    return m_utf8.data() + m_used;
}

QString HitLines::takeText()
{
    // Only the m_used units written leave; the unwritten tail of the full-size block is cut off.
    m_text.truncate(m_used);
    QString t = std::exchange(m_text, QString());
    // A new full-size block replaces the one handed out, and m_used goes back to 0.
    makeRoom();
    return t;
}

QByteArray HitLines::takeUtf8()
{
    m_utf8.truncate(m_used);
    QByteArray b = std::exchange(m_utf8, QByteArray());
    makeRoom();
    return b;
}

void HitLines::appendUtf8(QStringView text)
{
    char *out = room8(3 * text.size());
    // m_used is set from where the encoder stopped, which is usually short of the 3 × size
    // reserved.
    m_used = toUtf8(text, out) - m_utf8.constData();
}

void HitLines::node(int index, int kind, QStringView name)
{
    const QString head = QString::number(index) + u',' + QString::number(kind) + u',';
    const QString tail = u',' + name.toString() + u':';
    m_cachedLine = 0;
    if (m_encoding == Encoding::Utf16) {
        m_head16 = head;
        m_name16 = tail;
    } else {
        m_head8 = head.toUtf8();
        m_name8 = tail.toUtf8();
    }
}

void HitLines::hit(qsizetype offset, int line, QStringView lineText, qsizetype column)
{
    if (m_encoding == Encoding::Utf16) {
        bool cutBefore = false;
        bool cutAfter = false;
        if (m_shownLineLength > 0 && lineText.size() > m_shownLineLength) {
            // Ten characters of the line before the hit, so that the hit is in sight at the
            // start of the list's line, the rest from it on; never between the two halves of
            // a surrogate pair.
            const qsizetype before = std::min(10, m_shownLineLength / 4);
            // With 80 shown, a line of 200 and the hit at column 50, before is 10, from is 40 and
            // to is 120, so both ends get "…". At column 5, from clamps to 0 and only the end is
            // cut.
            qsizetype from = std::clamp<qsizetype>(column - before, 0, lineText.size() - m_shownLineLength);
            qsizetype to = from + m_shownLineLength;
            // A piece starting on a low surrogate moves one unit later, and one ending before a
            // low surrogate ends one earlier. The piece may then be a unit shorter than
            // shownLineLength.
            if (from > 0 && lineText.at(from).isLowSurrogate())
                ++from;
            if (to < lineText.size() && lineText.at(to).isLowSurrogate())
                --to;
            cutBefore = from > 0;
            cutAfter = to < lineText.size();
            lineText = lineText.sliced(from, to - from);
        }
        // Reserved room: head, both numbers and the comma between them, the name part, the text,
        // two "…" and the newline.
        char16_t *out = room16(m_head16.size() + 42 + m_name16.size() + lineText.size() + 3);
        // Taken after room16, because its resize may move the buffer.
        const char16_t *start = reinterpret_cast<const char16_t *>(m_text.constData());
        out = std::copy(m_head16.utf16(), m_head16.utf16() + m_head16.size(), out);
        appendNumber(offset, out);
        *out++ = u',';
        appendNumber(line, out);
        out = std::copy(m_name16.utf16(), m_name16.utf16() + m_name16.size(), out);
        if (cutBefore)
            *out++ = u'…';
        out = std::copy(lineText.utf16(), lineText.utf16() + lineText.size(), out);
        if (cutAfter)
            *out++ = u'…';
        *out++ = u'\n';
        m_used = out - start;
        return;
    }
    // Several hits on one line share the single UTF-8 encoding made for the first of them; 0 never
    // matches, as lines are 1-based.
    if (line != m_cachedLine) {
        m_line8.resize(3 * lineText.size());
        // Sized for the worst case first, then cut to the bytes actually written.
        m_line8.truncate(toUtf8(lineText, m_line8.data()) - m_line8.constData());
        m_cachedLine = line;
    }
    hitUtf8(offset, line, m_line8);
}

void HitLines::hitUtf8(qsizetype offset, int line, QByteArrayView lineUtf8)
{
    char *out = room8(m_head8.size() + 42 + m_name8.size() + lineUtf8.size() + 1);
    const char *start = m_utf8.constData();
    out = std::copy(m_head8.cbegin(), m_head8.cend(), out);
    appendNumber(offset, out);
    *out++ = ',';
    appendNumber(line, out);
    out = std::copy(m_name8.cbegin(), m_name8.cend(), out);
    out = std::copy(lineUtf8.begin(), lineUtf8.end(), out);
    *out++ = '\n';
    m_used = out - start;
}

void HitLines::line(QStringView text)
{
    if (m_encoding == Encoding::Utf16) {
        char16_t *out = room16(text.size() + 1);
        out = std::copy(text.utf16(), text.utf16() + text.size(), out);
        *out++ = u'\n';
        m_used = out - reinterpret_cast<const char16_t *>(m_text.constData());
    } else {
        appendUtf8(text);
        *room8(1) = '\n';
        // room8 wrote the newline at the old end; the count is moved past it here.
        ++m_used;
    }
}
