#pragma once
// Finding a word in the content of a tree's nodes: the engine behind the window's search
// and `orvane-cli search`. It reads the node files on disk (never a view), and gives the
// result list as lines, in the form the window shows and its jump reads back.
//
// Text memos and comment side files are searched in the text their views show
// (GuardedText::textOf, line breaks "\n"); rich-text files in the plain text of the
// document the rich-text view shows. Offsets count characters of that text, each line
// break as one, which is how the rich-text view counts its positions, so that a
// rich-text hit's offset selects the hit there.
//
// The result list is handed out as it is found, in order, in blocks of whole lines: its
// size never weighs on the engine, which holds only the files it is reading. Files are
// read and searched on as many threads as the machine has processors. Shift-JIS memos
// are searched in their raw bytes (SjisHits) and only the lines holding a hit decoded.

#include "search/wordforms.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace TextSearch {

// One node of the tree, in pre-order.
struct Node {
    int level = 0; // 0 for a root node
    QString name;
};

struct Query {
    QString word;
    bool inMemo = true;     // kind 1
    bool inRich = false;    // kind 2
    bool inComment = false; // kinds 3 and above, through their ".TMEM" side files
    // False: start at startIndex and end before the first later node above its level.
    bool allNodes = true;
    int startIndex = 0; // used when !allNodes; out of range searches nothing
    // The registered text extensions; MemoExtList when not given (a search running on
    // another thread is given its own copy).
    std::optional<QStringList> memoExts;
    // UTF-16 lines only (the window's list): a hit line longer than this many characters
    // is shown as a piece of that length around the hit, marked "…" where it was cut;
    // 0 gives whole lines.
    int shownLineLength = 0;
};

// A hit as a line of the result list shows it.
struct Hit {
    int index = 0;  // absolute index of the node
    int kind = 0;
    int offset = 0; // 0-based, in the searched text
    int line = 0;   // 1-based
    QString name;
    QString lineText;
};

// Where a hit is in a text: positions, not a copy of its line.
struct TextHit {
    qsizetype offset = 0;    // 0-based
    int line = 0;            // 1-based
    qsizetype lineStart = 0; // the line holding the hit's first character
    qsizetype lineLength = 0;
};

// "検索文字=" + the word's Shift-JIS byte count + "," + the word.
QString headerLine1(const QString &word);
// As many "-" as header line 1 has bytes, then the scope.
QString headerLine2(const QString &word, bool allNodes);
QString noHitLine();
// index,kind,offset,line,name:line text
QString hitLine(const Hit &hit);

// Every occurrence of word in text, overlapping ones too, in order of position;
// case-sensitive, not limited to whole words.
QList<TextHit> findAll(const QString &text, const QString &word);

// The text a rich-text file's bytes show in the rich-text view, formatting removed.
QString richPlainText(const QByteArray &bytes);

// The hits of one word in the bytes of a memo or comment side file, as findAll gives
// them in the text GuardedText::textOf makes of the bytes: offset, line and that line's
// text. A Shift-JIS file is searched in its raw bytes, and only the lines holding a hit
// are decoded, straight into UTF-8 when that is what the lines are wanted in.
class MemoSearch
{
public:
    explicit MemoSearch(const QString &word, bool utf8Lines = false);
    // The line holding a hit: in UTF-16, or in UTF-8 where the search could decode it
    // straight into UTF-8 (only when asked for).
    struct Line {
        QStringView text;
        QByteArrayView utf8;
        qsizetype column = 0; // where the hit is in the line, in UTF-16 units
    };
    using HitFn = std::function<void(qsizetype offset, int line, const Line &lineText)>;
    void run(const QByteArray &fileBytes, const HitFn &hit) const;

private:
    QString m_word;
    WordForms m_forms;
    bool m_utf8Lines;
};

// Takes the result list as it comes, in order, in blocks of whole lines each ending in
// "\n", in the encoding it asks for. Called on the thread that runs the search.
class Output
{
public:
    virtual ~Output() = default;
    virtual bool wantsUtf8() const { return false; }
    virtual void lines(const QString &block) { Q_UNUSED(block); }
    virtual void utf8Lines(const QByteArray &block) { Q_UNUSED(block); }
    // Asked between blocks: true ends the search early (what is left is not looked at).
    virtual bool stopped() const { return false; }
};

struct Summary {
    int hits = 0;
    int nodesSearched = 0;   // files actually looked into
    QStringList unreadable;  // files that exist but could not be read (passed over)
    bool completed = true;   // false when the output stopped the search
};

// Walks the nodes below baseDir (the tree file's folder) and writes the whole result
// list: the two header lines, every hit line, and the no-hit line when there is none.
Summary run(const QList<Node> &nodes, const QString &baseDir, const Query &query, Output &out);

// The same, with the lines gathered (for small trees and tests).
struct Result {
    QStringList lines;       // the two header lines, then the hit lines or the no-hit line
    int hits = 0;
    int nodesSearched = 0;
    QStringList unreadable;
};
Result run(const QList<Node> &nodes, const QString &baseDir, const Query &query);

// The first four fields of a hit line, as the jump reads them.
struct HitRef {
    int index = 0;
    int kind = 0;
    int offset = 0;
    int line = 0;
};
// Nothing for a line with fewer than four fields or a field that is not a decimal number
// (header lines, the no-hit line, anything typed).
std::optional<HitRef> parseHitLine(const QString &line);

// Where the jump puts the caret in a plain-text view: the first occurrence of the word on
// the given 1-based line (its start when the word is not there), counted from the start
// of the text with each earlier line's break as one character (as the views count it).
// -1 when the text has no such line.
int lineCaret(const QString &viewText, int line, const QString &word);

} // namespace TextSearch
