#include "search/hitlines.h"

#include <charconv>

namespace {

template <typename Char>
void appendNumber(qsizetype n, Char *&out)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (const char *d = digits; d < end; ++d)
        *out++ = Char(*d);
}

} // namespace

void HitLines::appendUtf8(QStringView text)
{
    const qsizetype start = m_utf8.size();
    m_utf8.resize(start + m_encoder.requiredSpace(text.size()));
    char *end = m_encoder.appendToBuffer(m_utf8.data() + start, text);
    m_utf8.truncate(end - m_utf8.constData());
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

void HitLines::hit(qsizetype offset, int line, QStringView lineText)
{
    if (m_encoding == Encoding::Utf16) {
        const qsizetype start = m_text.size();
        m_text.resize(start + m_head16.size() + 24 + m_name16.size() + lineText.size() + 1);
        QChar *out = m_text.data() + start;
        out = std::copy(m_head16.cbegin(), m_head16.cend(), out);
        char16_t *digits = reinterpret_cast<char16_t *>(out);
        appendNumber(offset, digits);
        *digits++ = u',';
        appendNumber(line, digits);
        out = reinterpret_cast<QChar *>(digits);
        out = std::copy(m_name16.cbegin(), m_name16.cend(), out);
        out = std::copy(lineText.begin(), lineText.end(), out);
        *out++ = u'\n';
        m_text.truncate(out - m_text.constData());
        return;
    }
    if (line != m_cachedLine) {
        m_line8.clear();
        m_line8.resize(m_encoder.requiredSpace(lineText.size()));
        char *end = m_encoder.appendToBuffer(m_line8.data(), lineText);
        m_line8.truncate(end - m_line8.constData());
        m_cachedLine = line;
    }
    const qsizetype start = m_utf8.size();
    m_utf8.resize(start + m_head8.size() + 24 + m_name8.size() + m_line8.size() + 1);
    char *out = m_utf8.data() + start;
    out = std::copy(m_head8.cbegin(), m_head8.cend(), out);
    appendNumber(offset, out);
    *out++ = ',';
    appendNumber(line, out);
    out = std::copy(m_name8.cbegin(), m_name8.cend(), out);
    out = std::copy(m_line8.cbegin(), m_line8.cend(), out);
    *out++ = '\n';
    m_utf8.truncate(out - m_utf8.constData());
}

void HitLines::line(QStringView text)
{
    if (m_encoding == Encoding::Utf16) {
        m_text += text;
        m_text += u'\n';
    } else {
        appendUtf8(text);
        m_utf8 += '\n';
    }
}
