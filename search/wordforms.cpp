#include "search/wordforms.h"

#include "base/cp932table.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <vector>

namespace {

// More forms than this (a word of many characters with two codes each) are not worth
// looking for one by one: every file is decoded instead.
constexpr qsizetype kMaxForms = 64;

// Every character of the codec's tables with its codes, in order of character: made once,
// from the tables, so that it follows whatever the codec decodes.
struct Code {
    char16_t c;
    quint16 code; // < 0x100 one byte, else lead << 8 | trail
    bool operator<(const Code &o) const { return c != o.c ? c < o.c : code < o.code; }
};

const std::vector<Code> &codeIndex()
{
    static const std::vector<Code> index = [] {
        std::vector<Code> v;
        const Cp932Table::Lookup t = Cp932Table::lookup();
        for (int b = 0; b < 0x100; ++b)
            if (t.single[b] != Cp932Table::None)
                v.push_back({t.single[b], quint16(b)});
        for (int p = 0x8000; p < 0x10000; ++p)
            if (t.pair[p] != Cp932Table::None)
                v.push_back({t.pair[p], quint16(p)});
        std::sort(v.begin(), v.end());
        return v;
    }();
    return index;
}

// The Shift-JIS sequences that decode to one character, as the codec's tables have them.
QList<QByteArray> codesOf(char16_t c)
{
    if (c == u'\n')
        return {QByteArrayLiteral("\r\n"), QByteArrayLiteral("\r"), QByteArrayLiteral("\n")};
    if (c == u'\r' || c == 0)
        return {}; // never in a memo's text
    QList<QByteArray> codes;
    const std::vector<Code> &index = codeIndex();
    for (auto it = std::lower_bound(index.begin(), index.end(), Code{c, 0}); it != index.end() && it->c == c; ++it) {
        const char bytes[2] = {char(it->code >> 8), char(it->code & 0xFF)};
        codes.append(it->code < 0x100 ? QByteArray(1, bytes[1]) : QByteArray(bytes, 2));
    }
    return codes;
}

} // namespace

namespace {

// Every way of putting one code of each character after the other; false when there would
// be more than kMaxForms.
bool combine(const QList<QList<QByteArray>> &codes, QList<QByteArray> *forms)
{
    QList<QByteArray> all = {QByteArray()};
    for (const QList<QByteArray> &one : codes) {
        QList<QByteArray> longer;
        for (const QByteArray &f : all) {
            for (const QByteArray &code : one) {
                // Only a line break's code ends in CR: a lone CR then LF would read as one break.
                if (f.endsWith('\r') && code.startsWith('\n'))
                    continue;
                longer.append(f + code);
            }
        }
        all = std::move(longer);
        if (all.size() > kMaxForms)
            return false;
    }
    *forms = std::move(all);
    return true;
}

// Where needle first starts in [from, end), or end. Sixteen places are tried at once for
// the needle's first and last byte, and only where both match is the rest compared: the
// C library's search prepares a table at every call, which costs more than the search
// between two hits of a frequent word.
const char *find(const char *from, const char *end, const QByteArray &needle)
{
    const qsizetype n = needle.size();
    if (n == 0 || end - from < n)
        return end;
    const char *ndl = needle.constData();
    if (n == 1) {
        const void *hit = std::memchr(from, ndl[0], size_t(end - from));
        return hit ? static_cast<const char *>(hit) : end;
    }
    const char *stop = end - n + 1; // one past the last place it can start
    const char *p = from;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(ndl[0]);
    const __m128i last = _mm_set1_epi8(ndl[n - 1]);
    for (; p + 16 <= stop; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const int at = __builtin_ctz(mask);
            if (std::memcmp(p + at + 1, ndl + 1, size_t(n - 2)) == 0)
                return p + at;
            mask &= mask - 1;
        }
    }
#endif
    for (; p < stop; ++p)
        if (p[0] == ndl[0] && p[n - 1] == ndl[n - 1] && std::memcmp(p, ndl, size_t(n)) == 0)
            return p;
    return end;
}

const QList<QByteArray> kBreaks = {QByteArrayLiteral("\r\n"), QByteArrayLiteral("\r"), QByteArrayLiteral("\n")};

} // namespace

WordForms::WordForms(const QString &word)
{
    if (word.isEmpty())
        return;
    for (QChar c : word) {
        if (c == u'\r' || c.unicode() == 0)
            return; // no text holds it
        if (c.unicode() == 0x1A || c == QChar::ReplacementCharacter) {
            m_decodeAll = true; // invalid bytes decode to these
            return;
        }
    }
    // The codes of each character in each encoding; a character one of them cannot hold
    // rules that encoding out.
    QList<QList<QByteArray>> sjis, utf8;
    bool sjisHolds = true;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c.isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
            utf8.emplace_back(QList<QByteArray>{word.mid(i, 2).toUtf8()});
            sjisHolds = false; // the tables hold no character beyond U+FFFF
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            // Half a character, matched by the other half of a pair in the text: no bytes
            // stand for it alone.
            m_decodeAll = true;
            return;
        }
        utf8.emplace_back(c == u'\n' ? kBreaks : QList<QByteArray>{QString(c).toUtf8()});
        const QList<QByteArray> codes = codesOf(c.unicode());
        sjisHolds = sjisHolds && !codes.isEmpty();
        sjis.emplace_back(codes);
    }
    if ((sjisHolds && !combine(sjis, &m_sjis)) || !combine(utf8, &m_utf8)) {
        m_decodeAll = true; // too many forms to look for one by one
        m_sjis.clear();
        m_utf8.clear();
    }
}

bool WordForms::mayBeIn(const char *data, qsizetype size) const
{
    if (m_decodeAll)
        return true;
    auto holds = [&](const QByteArray &form) { return find(data, data + size, form) != data + size; };
    for (const QByteArray &form : m_sjis)
        if (holds(form))
            return true;
    for (const QByteArray &form : m_utf8)
        if (!m_sjis.contains(form) && holds(form))
            return true;
    return false;
}

FormFinder::FormFinder(const QList<QByteArray> &forms, const char *data, qsizetype size)
    : m_data(data), m_size(size)
{
    for (const QByteArray &f : forms)
        m_forms.append({f, -2});
}

qsizetype FormFinder::next(qsizetype from, qsizetype *length)
{
    qsizetype best = -1;
    qsizetype bestLength = 0;
    for (Form &f : m_forms) {
        if (f.at == -1)
            continue;
        if (f.at < from) {
            const char *end = m_data + m_size;
            const char *hit = find(m_data + from, end, f.bytes);
            f.at = hit != end ? hit - m_data : -1;
            if (f.at == -1)
                continue;
        }
        if (best < 0 || f.at < best || (f.at == best && f.bytes.size() > bestLength)) {
            best = f.at;
            bestLength = f.bytes.size();
        }
    }
    if (length)
        *length = bestLength;
    return best;
}
