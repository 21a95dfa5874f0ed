#include "search/sjishits.h"

#include "base/cp932table.h"

#include <array>
#include <cstring>

namespace {

// What a byte is where a character starts.
enum ByteClass : uchar { Single, Lead, Cr, Lf, Invalid };

struct Classes {
    std::array<uchar, 256> of{};
    Cp932Table::Lookup lookup;
    Classes() : lookup(Cp932Table::lookup())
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
        }
    }
};

const Classes &classes()
{
    static const Classes c;
    return c;
}

} // namespace

SjisHits::SjisHits(const char *data, qsizetype size, const QList<QByteArray> &forms)
    : m_data(reinterpret_cast<const uchar *>(data)), m_size(size), m_finder(forms, data, size)
{
}

// Moves the walk up to target, or just past it when a character spans it. False when
// a byte sequence the tables do not know comes first.
bool SjisHits::walkTo(qsizetype target)
{
    const Classes &c = classes();
    const uchar *d = m_data;
    qsizetype pos = m_pos;
    qsizetype chars = m_chars;
    bool ok = true;
    while (pos < target) {
        const uchar b = d[pos];
        switch (c.of[b]) {
        case Single:
            ++pos;
            break;
        case Lead:
            if (pos + 1 >= m_size || c.lookup.pair[(b << 8) | d[pos + 1]] == Cp932Table::None) {
                ok = false;
                target = pos; // stop here
                continue;
            }
            pos += 2;
            break;
        case Cr:
            pos += pos + 1 < m_size && d[pos + 1] == '\n' ? 2 : 1;
            ++m_line;
            m_lineStart = pos;
            break;
        case Lf:
            ++pos;
            ++m_line;
            m_lineStart = pos;
            break;
        default:
            ok = false;
            target = pos;
            continue;
        }
        ++chars;
    }
    m_pos = pos;
    m_chars = chars;
    return ok;
}

// Decodes the line that starts at m_lineStart (up to its break or the end of the text);
// false when it holds a byte sequence the tables do not know.
bool SjisHits::decodeLine(qsizetype from)
{
    if (m_decodedLine == m_lineStart)
        return true;
    const Classes &c = classes();
    const uchar *d = m_data;
    // The line's end: its CR or LF, neither of which is ever part of a character.
    const void *cr = std::memchr(d + from, '\r', size_t(m_size - from));
    const qsizetype crAt = cr ? static_cast<const uchar *>(cr) - d : m_size;
    const void *lf = std::memchr(d + from, '\n', size_t(crAt - from));
    const qsizetype end = lf ? static_cast<const uchar *>(lf) - d : crAt;
    m_lineText.resize(end - m_lineStart);
    char16_t *out = reinterpret_cast<char16_t *>(m_lineText.data());
    qsizetype n = 0;
    for (qsizetype i = m_lineStart; i < end;) {
        const uchar b = d[i];
        if (c.of[b] == Single) {
            out[n++] = c.lookup.single[b];
            ++i;
        } else if (c.of[b] == Lead && i + 1 < end && c.lookup.pair[(b << 8) | d[i + 1]] != Cp932Table::None) {
            out[n++] = c.lookup.pair[(b << 8) | d[i + 1]];
            i += 2;
        } else {
            m_decodedLine = -1;
            return false;
        }
    }
    m_lineText.truncate(n);
    m_decodedLine = m_lineStart;
    return true;
}

bool SjisHits::next(Hit *hit)
{
    while (!m_needsDecoding) {
        qsizetype length = 0;
        const qsizetype at = m_finder.next(m_next, &length);
        if (at < 0)
            return false;
        m_next = at + 1;
        if (!walkTo(at)) {
            m_needsDecoding = true;
            break;
        }
        if (m_pos != at)
            continue; // inside a character: no start
        if (!decodeLine(at)) {
            m_needsDecoding = true;
            break;
        }
        hit->offset = m_chars;
        hit->line = m_line;
        hit->lineText = m_lineText;
        m_resume = m_chars + 1;
        return true;
    }
    return false;
}
