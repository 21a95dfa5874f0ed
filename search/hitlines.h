#pragma once
// The lines of the search result list, written straight into a block of output in the
// encoding its reader wants: UTF-16 for the window's list, UTF-8 for `orvane-cli`. A hit
// line is "index,kind,offset,line,name:" and the whole text of the line holding the hit;
// the node's part is made once per file and a line's UTF-8 once however many hits it holds.
// The window's list may ask for a piece of a long line around each hit instead (a memo of
// one long line would otherwise put the whole line in the list once for every hit).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class HitLines
{
public:
    enum class Encoding { Utf16, Utf8 };
    // room: the size a block is handed out at, so that it is made room for once.
    // shownLineLength: UTF-16 only; a line longer than this many characters is written as a
    // piece of that length around the hit, with "…" where it was cut (0: whole lines).
    explicit HitLines(Encoding encoding, qsizetype room = 0, int shownLineLength = 0)
        : m_encoding(encoding), m_room(room), m_shownLineLength(shownLineLength)
    {
        makeRoom();
    }

    Encoding encoding() const { return m_encoding; }
    // The node the next hits are in.
    void node(int index, int kind, QStringView name);
    // One hit: offset in characters, 1-based line number, that line's text and where in it
    // the hit is. Hits on the same line of a file must pass the same line number.
    void hit(qsizetype offset, int line, QStringView lineText, qsizetype column = 0);
    // The same with the line in UTF-8 already (when the output is UTF-8).
    void hitUtf8(qsizetype offset, int line, QByteArrayView lineUtf8);
    // A line of its own (the header lines, the no-hit line).
    void line(QStringView text);

    // Bytes written since the last take.
    qsizetype size() const { return m_used * (m_encoding == Encoding::Utf16 ? 2 : 1); }
    QString takeText();
    QByteArray takeUtf8();

private:
    // Room for n more units at the end of what is written; the caller then moves m_used.
    char16_t *room16(qsizetype n);
    char *room8(qsizetype n);
    void appendUtf8(QStringView text);
    void makeRoom();

    Encoding m_encoding;
    qsizetype m_room;
    int m_shownLineLength;
    // The block being written, kept at its full size: m_used units of it are written.
    QString m_text;
    QByteArray m_utf8;
    qsizetype m_used = 0;
    // The node's part before the offset ("index,kind,") and after the line number
    // (",name:"), in the output's encoding.
    QString m_head16, m_name16;
    QByteArray m_head8, m_name8;
    int m_cachedLine = 0; // line number whose UTF-8 is in m_line8 (0: none)
    QByteArray m_line8;
};
