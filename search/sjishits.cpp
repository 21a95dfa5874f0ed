#include "search/sjishits.h"

#include "base/cp932table.h"
#include "base/sjiscodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// What a byte is where a character starts.
enum ByteClass : uchar { Single, Lead, Cr, Lf, Invalid };

// The codec's tables as the scan reads them: the class of each byte, the UTF-8 of each
// single byte's character (its bytes, the count in the top byte; 0 where there is none),
// and tables by a character's first two bytes.
struct Tables {
    std::array<uchar, 256> of{};
    // The bytes a character takes by its first byte: 2 for a lead byte, 1 for any other.
    // Whether the character is known comes from the tables by two bytes; the walk takes
    // its next step from this one, which stays in the processor's nearest cache.
    std::array<uchar, 256> advance{};
    Cp932Table::Lookup lookup;
    std::array<quint32, 256> utf8Single{};
    // By a character's first two bytes (the second is looked at only when the first
    // leads a pair): the bytes it takes, 1 or 2, or 0 for a line break or a byte sequence
    // the tables do not know. One look-up a character, for the walk between hits...
    std::unique_ptr<uchar[]> step{new uchar[65536]()};
    // ...and for the lines decoded: the character (bits 0 to 15) and its bytes (16 and up),
    // or its UTF-8 (bits 0 to 23), its length (24 to 27) and its bytes (28 and up); 0 as above.
    std::unique_ptr<quint32[]> utf16Step{new quint32[65536]()};
    std::unique_ptr<quint32[]> utf8Step{new quint32[65536]()};

    static quint32 packUtf8(char16_t c)
    {
        if (c == Cp932Table::None)
            return 0;
        if (c < 0x80)
            return 1u << 24 | c;
        if (c < 0x800)
            return 2u << 24 | quint32(0xC0 | (c >> 6)) | quint32(0x80 | (c & 0x3F)) << 8;
        return 3u << 24 | quint32(0xE0 | (c >> 12)) | quint32(0x80 | ((c >> 6) & 0x3F)) << 8
            | quint32(0x80 | (c & 0x3F)) << 16;
    }

    Tables() : lookup(Cp932Table::lookup())
    {
        for (int b = 0; b < 256; ++b) {
            if (b == '\r')
                of[b] = Cr;
            else if (b == '\n')
                of[b] = Lf;
            else if (lookup.single[b] != Cp932Table::None)
                of[b] = Single;
            else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
                of[b] = Lead;
            else
                of[b] = Invalid;
            utf8Single[b] = of[b] == Single ? packUtf8(lookup.single[b]) : 0;
            advance[b] = of[b] == Lead ? 2 : 1;
        }
        for (int p = 0; p < 65536; ++p) {
            const int first = p >> 8;
            char16_t c = Cp932Table::None;
            quint32 width = 0;
            if (of[first] == Single) {
                c = lookup.single[first];
                width = 1;
            } else if (of[first] == Lead && lookup.pair[p] != Cp932Table::None) {
                c = lookup.pair[p];
                width = 2;
            }
            if (width == 0)
                continue;
            step[p] = uchar(width);
            utf16Step[p] = c | width << 16;
            utf8Step[p] = packUtf8(c) | width << 28;
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// Where the decoded line goes: UTF-16 or UTF-8, written through a raw pointer. put()
// takes a character's first byte and the byte after it and gives the bytes it takes,
// noting in `unknown` a byte sequence the tables do not know (the line is then given up,
// so what was written for it does not matter); putLast() the text's last byte alone.
struct Utf16Line {
    QString &text;
    const Tables &t = tables();
    char16_t *out = nullptr;
    bool unknown = false; // a character the tables do not know was met
    void begin(qsizetype bytes)
    {
        text.resize(bytes);
        out = reinterpret_cast<char16_t *>(text.data());
    }
    int put(uchar first, uchar second)
    {
        const quint32 e = t.utf16Step[(first << 8) | second];
        *out++ = char16_t(e);
        unknown |= e == 0;
        return t.advance[first];
    }
    int putLast(uchar b)
    {
        *out++ = t.lookup.single[b];
        return t.of[b] == Single ? 1 : 0;
    }
    void end() { text.truncate(out - reinterpret_cast<const char16_t *>(text.constData())); }
};

struct Utf8Line {
    QByteArray &text;
    const Tables &t = tables();
    char *out = nullptr;
    bool unknown = false; // a character the tables do not know was met
    void begin(qsizetype bytes)
    {
        text.resize(bytes * 3 + 1); // three UTF-8 bytes at most for each byte (katakana), one spare
        out = text.data();
    }
    void write(quint32 packed)
    {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        std::memcpy(out, &packed, 4); // the spare byte or the next character covers the fourth
#else
        out[0] = char(packed);
        out[1] = char(packed >> 8);
        out[2] = char(packed >> 16);
#endif
        out += (packed >> 24) & 0x0F;
    }
    int put(uchar first, uchar second)
    {
        const quint32 e = t.utf8Step[(first << 8) | second];
        write(e);
        unknown |= e == 0;
        return t.advance[first];
    }
    int putLast(uchar b)
    {
        write(t.utf8Single[b]);
        return t.of[b] == Single ? 1 : 0;
    }
    void end() { text.truncate(out - text.constData()); }
};

} // namespace

SjisHits::SjisHits(const char *data, qsizetype size, const QList<QByteArray> &forms, bool utf8)
    : m_data(reinterpret_cast<const uchar *>(data)), m_size(size), m_finder(forms, data, size), m_utf8(utf8)
{
}

// Counts the characters and line breaks up to target, which must start a line or be the
// end of the text. False when a byte sequence the tables do not know comes first.
bool SjisHits::countTo(qsizetype target)
{
    const Tables &t = tables();
    const uchar *d = m_data;
    const uchar *step = t.step.get();
    qsizetype pos = m_pos;
    qsizetype chars = m_chars;
    int line = m_line;
    // Two bytes can be read while pos + 1 < m_size; the last byte of the text goes the slow way.
    const qsizetype fast = std::min(target, m_size - 1);
    while (pos < target) {
        while (pos < fast) {
            const uchar b = d[pos];
            // CR, LF and unknown characters go the slow way below.
            if (step[(b << 8) | d[pos + 1]] == 0)
                break;
            pos += t.advance[b];
            ++chars;
        }
        if (pos >= target)
            break;
        const uchar b = d[pos];
        if (b == '\r') {
            pos += pos + 1 < m_size && d[pos + 1] == '\n' ? 2 : 1;
            ++line;
        } else if (b == '\n') {
            ++pos;
            ++line;
        } else if (t.of[b] == Single) {
            ++pos; // the text's last byte
        } else {
            return false;
        }
        ++chars;
    }
    m_pos = pos;
    m_chars = chars;
    m_line = line;
    return true;
}

// Decodes m_pos up to end into out, turning the places of m_lineHits that start a
// character into character indexes in the line.
template <typename Out>
bool SjisHits::decodeLine(qsizetype end, Out &out)
{
    const uchar *d = m_data;
    qsizetype *places = m_lineHits.data();
    const qsizetype count = qsizetype(m_lineHits.size());
    qsizetype n = 0;
    qsizetype k = 0;     // the next place to meet
    qsizetype taken = 0; // places that start a character, now as character indexes
    qsizetype nextPlace = count > 0 ? places[0] : end + 1;
    out.begin(end - m_pos);
    for (qsizetype i = m_pos;;) {
        // The characters up to the next place, two bytes read at a time (the byte after
        // the line's last is its break, which no pair takes); the text's last byte alone.
        const qsizetype stop = std::min(nextPlace, end);
        const qsizetype twoBytes = std::min(stop, m_size - 1);
        while (i < twoBytes) {
            i += out.put(d[i], d[i + 1]);
            ++n;
        }
        if (out.unknown)
            return false;
        if (i < stop) {
            if (out.putLast(d[i]) == 0)
                return false;
            ++i;
            ++n;
        }
        if (i >= nextPlace) {
            // Places passed inside a character start none.
            while (k < count && places[k] < i)
                ++k;
            if (k < count && places[k] == i) {
                places[taken++] = n;
                ++k;
            }
            nextPlace = k < count ? places[k] : end + 1;
        }
        if (i >= end)
            break;
    }
    out.end();
    m_lineHits.resize(size_t(taken));
    m_lineStartChars = m_chars;
    m_chars += n;
    return true;
}

// Decodes the line that starts at m_pos, which ends at its CR or LF or the end of the
// text, and takes the places found in it that start a character as hits. False when
// the line holds a byte sequence the tables do not know.
bool SjisHits::takeLine(qsizetype firstAt)
{
    const uchar *d = m_data;
    // The line's end: its CR or LF, neither of which is ever part of a character. (The
    // walk may have passed the first place already: the LF of a CR LF starts nothing.)
    const qsizetype end = Sjis::lineBreakAt(reinterpret_cast<const char *>(d), std::max(firstAt, m_pos), m_size);

    // The places in this line where a form starts, in order; the first one beyond it is
    // kept for the next line.
    m_lineHits.clear();
    qsizetype at = firstAt;
    while (at >= 0 && at <= end) {
        m_lineHits.push_back(at);
        qsizetype length = 0;
        at = m_finder.next(at + 1, &length);
    }
    m_pending = at;

    bool ok;
    if (m_utf8) {
        Utf8Line out{m_lineUtf8};
        ok = decodeLine(end, out);
    } else {
        Utf16Line out{m_lineText};
        ok = decodeLine(end, out);
    }
    if (!ok)
        return false;
    m_nextLineHit = 0;
    m_pos = end;
    return true;
}

bool SjisHits::next(Hit *hit)
{
    while (!m_needsDecoding) {
        if (m_nextLineHit < m_lineHits.size()) {
            hit->column = m_lineHits[m_nextLineHit++];
            hit->offset = m_lineStartChars + hit->column;
            hit->line = m_line;
            if (m_utf8)
                hit->lineUtf8 = m_lineUtf8;
            else
                hit->lineText = m_lineText;
            m_resume = hit->offset + 1;
            return true;
        }
        qsizetype at = m_pending;
        if (at == -2) {
            qsizetype length = 0;
            at = m_finder.next(m_pos, &length);
        }
        if (at < 0)
            return false;
        // The start of the line that holds it: just after the last break before it.
        qsizetype lineStart = m_pos;
        for (const char br : {'\r', '\n'}) {
            const void *last = ::memrchr(m_data + m_pos, br, size_t(at - m_pos));
            if (last)
                lineStart = std::max(lineStart, qsizetype(static_cast<const uchar *>(last) - m_data) + 1);
        }
        m_lineHits.clear();
        if (!countTo(lineStart) || !takeLine(at)) {
            m_needsDecoding = true;
            return false;
        }
    }
    return false;
}
