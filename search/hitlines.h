#pragma once
// The lines of the search result list, written straight into a block of output in the
// encoding its reader wants: UTF-16 for the window's list, UTF-8 for `orvane-cli`. A hit
// line is "index,kind,offset,line,name:" and the whole text of the line holding the hit;
// the node's part is made once per file and a line's UTF-8 once however many hits it holds.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

class HitLines
{
public:
    enum class Encoding { Utf16, Utf8 };
    explicit HitLines(Encoding encoding) : m_encoding(encoding) {}

    Encoding encoding() const { return m_encoding; }
    // The node the next hits are in.
    void node(int index, int kind, QStringView name);
    // One hit: offset in characters, 1-based line number and that line's text. Hits on
    // the same line of a file must pass the same line number.
    void hit(qsizetype offset, int line, QStringView lineText);
    // A line of its own (the header lines, the no-hit line).
    void line(QStringView text);

    qsizetype size() const { return m_text.size() * 2 + m_utf8.size(); }
    QString takeText() { return std::exchange(m_text, QString()); }
    QByteArray takeUtf8() { return std::exchange(m_utf8, QByteArray()); }

private:
    void appendUtf8(QStringView text);

    Encoding m_encoding;
    QString m_text;
    QByteArray m_utf8;
    // The node's part before the offset ("index,kind,") and after the line number
    // (",name:"), in the output's encoding.
    QString m_head16, m_name16;
    QByteArray m_head8, m_name8;
    int m_cachedLine = 0; // line number whose UTF-8 is in m_line8 (0: none)
    QByteArray m_line8;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};
