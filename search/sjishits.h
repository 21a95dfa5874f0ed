#pragma once
// The hits of a word in a Shift-JIS memo, found on its raw bytes: the forms of the word
// (WordForms) are looked for in the bytes, and each place found is taken only when it
// starts a character (a byte pair's second byte, or the LF of a CR LF, starts none).
// Characters and lines are counted up to each line that holds a place, as the decoded
// text counts them (each line break one character); only those lines are decoded, in
// UTF-16 or straight into UTF-8, and the decoding tells which places start a character.
//
// The codec's tables know every character Shift-JIS text is made of; a byte sequence
// they do not know (an invalid byte, a lead byte without its second) makes the decoder
// write substitutes, which raw bytes cannot stand for. The scan then stops and says so:
// the caller decodes the file and goes on from resumeOffset().

#include "search/wordforms.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

class SjisHits
{
public:
    // data: the memo's text, up to its first NUL. utf8: lines are wanted in UTF-8.
    SjisHits(const char *data, qsizetype size, const QList<QByteArray> &forms, bool utf8 = false);

    struct Hit {
        qsizetype offset = 0;    // in characters, from the start of the text
        qsizetype column = 0;    // in characters, from the start of its line
        int line = 1;            // 1-based
        QStringView lineText;    // the line, when UTF-16 is wanted
        QByteArrayView lineUtf8; // the line, when UTF-8 is wanted
    };
    // The next hit; false at the end of the text or when the scan must stop. The line's
    // text stays valid until the next call.
    bool next(Hit *hit);
    // True when a byte sequence the tables do not know stopped the scan.
    bool needsDecoding() const { return m_needsDecoding; }
    // Where the decoded text is to be searched from when the scan stopped: just after the
    // last hit given.
    qsizetype resumeOffset() const { return m_resume; }

private:
    bool countTo(qsizetype target);
    bool takeLine(qsizetype firstAt);
    template <typename Out>
    bool decodeLine(qsizetype end, Out &out);

    const uchar *m_data;
    qsizetype m_size;
    FormFinder m_finder;
    bool m_utf8;
    // The walk: a character start, with the characters and lines before it.
    qsizetype m_pos = 0;
    qsizetype m_chars = 0;
    int m_line = 1;
    qsizetype m_pending = -2; // the next place a form starts, found already (-2: not looked for)
    // The line last decoded, its first character's offset and its hits (character
    // indexes in it), given one by one.
    QString m_lineText;
    QByteArray m_lineUtf8;
    qsizetype m_lineStartChars = 0;
    std::vector<qsizetype> m_lineHits;
    size_t m_nextLineHit = 0;
    bool m_needsDecoding = false;
    qsizetype m_resume = 0;
};
