#pragma once
// The byte sequences a memo's text can hold a word in, so that files are searched in
// their raw bytes and decoded only where the word is.
//
// A memo is read as Shift-JIS or as UTF-8, its line breaks (CR LF, lone CR, lone LF) are
// one "\n" each and its text ends at the first NUL. In Shift-JIS a character may have
// several codes (the NEC and IBM extensions repeat some), and in either encoding "\n"
// stands for any of the three breaks; every combination is a form, except a lone CR
// followed by a form that starts with LF (that would read as one CR LF).
//
// Characters that invalid bytes also decode to (U+001A, the replacement character), and
// half of a surrogate pair, cannot be looked for in raw bytes: such a word needs every
// file decoded. A word holding a CR or a NUL is in no memo's text at all.

#include <QByteArray>
#include <QList>
#include <QString>

class WordForms
{
public:
    explicit WordForms(const QString &word);

    // Every Shift-JIS byte form of the word (none when some character has no code).
    const QList<QByteArray> &sjis() const { return m_sjis; }
    // Every UTF-8 byte form of the word.
    const QList<QByteArray> &utf8() const { return m_utf8; }
    // True when raw bytes cannot tell where the word is: every file must be decoded.
    bool decodeEveryFile() const { return m_decodeAll; }
    // True when the bytes of a memo may hold the word in one of its forms.
    bool mayBeIn(const char *data, qsizetype size) const;

private:
    QList<QByteArray> m_sjis;
    QList<QByteArray> m_utf8;
    bool m_decodeAll = false;
};

// Finds the forms of a word in bytes in order of position, each start once: the next
// start at or after `from`, with the length of the form found there (the longest, where
// several start at the same byte). -1 when there is none.
class FormFinder
{
public:
    FormFinder(const QList<QByteArray> &forms, const char *data, qsizetype size);
    qsizetype next(qsizetype from, qsizetype *length);

private:
    struct Form {
        QByteArray bytes;
        qsizetype at = -2; // next start found (-1 none left, -2 not looked for yet)
    };
    QList<Form> m_forms;
    const char *m_data;
    qsizetype m_size;
};
