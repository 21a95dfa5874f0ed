#pragma once
// The hits of a word in a Shift-JIS memo, found on its raw bytes: the forms of the word
// (WordForms) are looked for with the C library's byte search, and each place found is
// taken only when it starts on a character (a byte pair's second byte, or the LF of a
// CR LF, is no start). Characters and lines are counted on the way to each hit, as the
// decoded text counts them (each line break one character), and only the lines that hold
// a hit are decoded.
//
// The codec's tables know every character Shift-JIS text is made of; a byte sequence
// they do not know (an invalid byte, a lead byte without its second) makes the decoder
// write substitutes, which raw bytes cannot stand for. The scan then stops and says so:
// the caller decodes the file and goes on from resumeOffset().

#include "search/wordforms.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class SjisHits
{
public:
    // data: the memo's text, up to its first NUL.
    SjisHits(const char *data, qsizetype size, const QList<QByteArray> &forms);

    struct Hit {
        qsizetype offset = 0; // in characters, from the start of the text
        int line = 1;         // 1-based
        QStringView lineText; // valid until the next call
    };
    // The next hit; false at the end of the text or when the scan must stop.
    bool next(Hit *hit);
    // True when a byte sequence the tables do not know stopped the scan.
    bool needsDecoding() const { return m_needsDecoding; }
    // Where the decoded text is to be searched from when the scan stopped: just after the
    // last hit given.
    qsizetype resumeOffset() const { return m_resume; }

private:
    bool walkTo(qsizetype target);
    bool decodeLine(qsizetype from);

    const uchar *m_data;
    qsizetype m_size;
    FormFinder m_finder;
    // The walk: a character start, with the characters and lines before it.
    qsizetype m_pos = 0;
    qsizetype m_chars = 0;
    int m_line = 1;
    qsizetype m_lineStart = 0;
    qsizetype m_next = 0;  // where the next form may start
    qsizetype m_decodedLine = -1; // byte start of the line in m_lineText
    QString m_lineText;
    bool m_needsDecoding = false;
    qsizetype m_resume = 0;
};
