// The search engine: the result list's lines, every occurrence with its offset and line,
// which nodes and files are searched, the scope, the search on raw bytes that must find
// exactly what the decoded text holds, and the result handed out in order as it comes.

#include "base/globals.h"
#include "base/sjiscodec.h"
#include "search/hitlines.h"
#include "search/orderedwork.h"
#include "search/searchstate.h"
#include "search/textsearch.h"
#include "search/wordforms.h"
#include "support/unprivileged.h"
#include "support/testdir.h"
#include "tree/guardedtext.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <thread>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace TextSearch;

namespace {

QList<Node> nodesOf(const QList<std::pair<int, QString>> &list)
{
    QList<Node> out;
    for (const auto &[level, name] : list)
        out.append({level, name});
    return out;
}

Query memoQuery(const QString &word)
{
    Query q;
    q.word = word;
    return q;
}

struct RegisteredText {
    RegisteredText() { MemoExtList = {QStringLiteral("TXT")}; }
    ~RegisteredText() { MemoExtList.clear(); }
};

} // namespace

TEST(TextSearchLines, HeaderLinesCountShiftJisBytes)
{
    struct Case { QString word; bool all; QString line1; QString line2; };
    const QList<Case> cases = {
        {QStringLiteral("abc"), true, QStringLiteral("検索文字=3,abc"), QString(14, u'-') + QStringLiteral("<全ノード検索>-----")},
        {QStringLiteral("検索"), true, QStringLiteral("検索文字=4,検索"), QString(15, u'-') + QStringLiteral("<全ノード検索>-----")},
        {QStringLiteral("abc"), false, QStringLiteral("検索文字=3,abc"), QString(14, u'-') + QStringLiteral("<下層ノード検索>-----")},
        // Half-width katakana take one byte each.
        {QStringLiteral("ｱｲ"), true, QStringLiteral("検索文字=2,ｱｲ"), QString(13, u'-') + QStringLiteral("<全ノード検索>-----")},
        {QStringLiteral("0123456789"), true, QStringLiteral("検索文字=10,0123456789"), QString(22, u'-') + QStringLiteral("<全ノード検索>-----")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(headerLine1(c.word), c.line1) << c.word.toStdString();
        EXPECT_EQ(headerLine2(c.word, c.all), c.line2) << c.word.toStdString();
    }
    Hit h;
    h.index = 4; h.kind = 1; h.offset = 4; h.line = 1;
    h.name = QStringLiteral("memo.TXT");
    h.lineText = QStringLiteral("say abc here");
    EXPECT_EQ(hitLine(h), QStringLiteral("4,1,4,1,memo.TXT:say abc here"));
}

TEST(TextSearchLines, EveryOccurrenceWithOffsetLineAndLineText)
{
    struct Expect { int offset; int line; QString lineText; };
    struct Case { QString text; QString word; QList<Expect> hits; };
    const QList<Case> cases = {
        {QStringLiteral("aaa"), QStringLiteral("aa"), {{0, 1, QStringLiteral("aaa")}, {1, 1, QStringLiteral("aaa")}}},
        {QStringLiteral("aaaa"), QStringLiteral("aa"), {{0, 1, "aaaa"}, {1, 1, "aaaa"}, {2, 1, "aaaa"}}},
        {QStringLiteral("x\nabc abc\n\nzabc"), QStringLiteral("abc"),
         {{2, 2, QStringLiteral("abc abc")}, {6, 2, QStringLiteral("abc abc")}, {12, 4, QStringLiteral("zabc")}}},
        {QStringLiteral("abc"), QStringLiteral("ABC"), {}},              // case counts
        {QStringLiteral("ＡＢＣ abc"), QStringLiteral("abc"), {{4, 1, QStringLiteral("ＡＢＣ abc")}}}, // no width folding
        {QStringLiteral("今日は検索\n検索の日"), QStringLiteral("検索"),
         {{3, 1, QStringLiteral("今日は検索")}, {6, 2, QStringLiteral("検索の日")}}},
        {QStringLiteral("abc"), QString(), {}},
        {QString(), QStringLiteral("a"), {}},
    };
    for (const Case &c : cases) {
        const QList<TextHit> hits = findAll(c.text, c.word);
        ASSERT_EQ(hits.size(), c.hits.size()) << c.text.toStdString() << " / " << c.word.toStdString();
        for (qsizetype i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].offset, c.hits[i].offset) << c.text.toStdString();
            EXPECT_EQ(hits[i].line, c.hits[i].line) << c.text.toStdString();
            EXPECT_EQ(c.text.mid(hits[i].lineStart, hits[i].lineLength), c.hits[i].lineText) << c.text.toStdString();
            EXPECT_EQ(c.text.mid(hits[i].offset, c.word.size()), c.word);
        }
    }
}

// A word found on one line and again on a later line that is not the last: each hit
// carries its own line, never the rest of the file. Through the text and through every
// way a memo's bytes are searched.
TEST(TextSearchLines, AHitOnALaterLineCarriesThatLineOnly)
{
    const QString text = QStringLiteral("abc 一行目\n二行目 abc\n三行目");
    const QList<TextHit> hits = findAll(text, QStringLiteral("abc"));
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(text.mid(hits[1].lineStart, hits[1].lineLength), QStringLiteral("二行目 abc"));

    struct Case { const char *what; QByteArray bytes; QString firstLine; };
    const QByteArray rest = sjis(QStringLiteral("\r\n二行目 abc\r\n三行目"));
    const QList<Case> cases = {
        {"Shift-JIS", sjis(QStringLiteral("abc 一行目")) + rest, QStringLiteral("abc 一行目")},
        {"UTF-8", text.toUtf8(), QStringLiteral("abc 一行目")},
        // A byte the codec does not know on the first line: decoded from there on.
        {"Shift-JIS with an invalid byte", "abc \x80" + rest, QStringLiteral("abc \x1A")},
    };
    for (const Case &c : cases) {
        QStringList lines;
        QList<qsizetype> offsets;
        MemoSearch(QStringLiteral("abc")).run(c.bytes, [&](qsizetype offset, int line, const MemoSearch::Line &lineText) {
            offsets.append(offset);
            lines.append(QString::number(line) + u':' + lineText.text.toString());
        });
        EXPECT_EQ(lines, QStringList({QStringLiteral("1:") + c.firstLine, QStringLiteral("2:二行目 abc")})) << c.what;
        EXPECT_EQ(offsets.value(1), c.firstLine.size() + 5) << c.what;
    }
}

TEST(TextSearchLines, JumpReadsFourLeadingNumbersOnly)
{
    struct Case { QString line; bool ok; HitRef ref; };
    const QList<Case> cases = {
        {QStringLiteral("4,1,4,1,memo.TXT:say abc here"), true, {4, 1, 4, 1}},
        {QStringLiteral("12,2,130,7,a,b.rtf:x, y, z"), true, {12, 2, 130, 7}}, // commas in name and text
        {QStringLiteral("1,2,3,4"), true, {1, 2, 3, 4}},
        {QStringLiteral("検索文字=3,abc"), false, {}},
        {QString(14, u'-') + QStringLiteral("<全ノード検索>-----"), false, {}},
        {QStringLiteral("*** 検索ノード無し ***"), false, {}},
        {QStringLiteral("1,2,3"), false, {}},
        {QStringLiteral("a,1,2,3,x"), false, {}},
        {QStringLiteral("-1,1,2,3,x"), false, {}},
        {QStringLiteral(" 1,1,2,3,x"), false, {}},
        {QStringLiteral("1,,2,3,x"), false, {}},
        {QStringLiteral("99999999999,1,2,3,x"), false, {}},
        {QString(), false, {}},
    };
    for (const Case &c : cases) {
        const auto ref = parseHitLine(c.line);
        ASSERT_EQ(ref.has_value(), c.ok) << c.line.toStdString();
        if (ref) {
            EXPECT_EQ(ref->index, c.ref.index);
            EXPECT_EQ(ref->kind, c.ref.kind);
            EXPECT_EQ(ref->offset, c.ref.offset);
            EXPECT_EQ(ref->line, c.ref.line);
        }
    }
}

TEST(TextSearchLines, CaretGoesToTheFirstOccurrenceOnTheLine)
{
    const QString text = QStringLiteral("one\nabc abc\n\nend");
    struct Case { int line; QString word; int caret; };
    const QList<Case> cases = {
        {1, QStringLiteral("ne"), 1},
        {2, QStringLiteral("abc"), 4},   // the second hit on the line selects the first
        {2, QStringLiteral("zzz"), 4},   // not there: the line's start
        {3, QStringLiteral("abc"), 12},
        {4, QStringLiteral("d"), 15},
        {5, QStringLiteral("a"), -1},
        {0, QStringLiteral("a"), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineCaret(text, c.line, c.word), c.caret) << c.line << c.word.toStdString();
}

TEST(SearchState, HistoryIsNewestFirstAndAnEqualEntryKeepsItsPlace)
{
    SearchState s;
    struct Step { QString word; QStringList history; };
    const QList<Step> steps = {
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("検索"), {QStringLiteral("検索"), QStringLiteral("a")}},
        {QStringLiteral("a"), {QStringLiteral("検索"), QStringLiteral("a")}},      // stays second
        {QStringLiteral("A"), {QStringLiteral("A"), QStringLiteral("検索"), QStringLiteral("a")}}, // case counts
        {QString(), {QStringLiteral("A"), QStringLiteral("検索"), QStringLiteral("a")}},           // empty never enters
    };
    for (const Step &step : steps) {
        s.confirm(step.word, false, true, true);
        EXPECT_EQ(s.history, step.history) << step.word.toStdString();
        EXPECT_TRUE(s.confirmed);
        EXPECT_EQ(s.word, step.word);
    }
    s.confirm(QStringLiteral("検索x"), true, false, true);
    EXPECT_EQ(s.wordBytes, 5);
    EXPECT_TRUE(s.inMemo);
    EXPECT_FALSE(s.inRich);
    EXPECT_TRUE(s.inComment);
    EXPECT_EQ(searchScopeCaption(true), QStringLiteral("全ノード検索"));
    EXPECT_EQ(searchScopeCaption(false), QStringLiteral("下層ノード検索"));
}

// A tree of every kind:
//   0 A.txt            memo
//   1 F.txt            a folder whose name looks like a memo's
//   2   B.txt          a folder (level 1)
//   3     C.txt        empty memo (level 2)
//   4   D.txt          memo (level 1)
//   5   E.txt          memo (level 1)
//   6     E2.txt       nothing on disk (level 2)
//   7 R.rtf            rich text
//   8 P.bmp            picture with a comment side file
//   9 Q.doc            other file without a side file
//  10 Gone.txt         nothing on disk, a side file left over
//  11 Z.txt            memo
struct KindTree {
    RegisteredText registered;
    TestDir dir;
    QList<Node> nodes = nodesOf({{0, "A.txt"}, {0, "F.txt"}, {1, "B.txt"}, {2, "C.txt"}, {1, "D.txt"},
                                  {1, "E.txt"}, {2, "E2.txt"}, {0, "R.rtf"}, {0, "P.bmp"}, {0, "Q.doc"},
                                  {0, "Gone.txt"}, {0, "Z.txt"}});
    KindTree()
    {
        dir.createFile("A.txt", "say abc here\r\n");
        dir.createFile("F.txt/abc.txt", "abc"); // not in the tree: never read
        dir.createFile("F.txt/B.txt/C.txt", "");
        dir.createFile("F.txt/D.txt", "x abc");
        dir.createFile("F.txt/E.txt", "abc\r\nabc");
        dir.createFile("R.rtf", "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 x;}}\\f0 first\\par se\\b con\\b0 d abc\\par}");
        dir.createFile("P.bmp", "BM");
        dir.createFile("P.bmp.TMEM", "comment abc\r\n");
        dir.createFile("Q.doc", "abc in the file itself");
        dir.createFile("Gone.txt.TMEM", "left abc");
        dir.createFile("Z.txt", "abc");
    }
    QStringList run(const Query &q) { return TextSearch::run(nodes, dir.path(), q).lines.mid(2); }
};

TEST(TextSearchRun, KindsDecideWhichFilesAreRead)
{
    KindTree t;
    struct Case { bool memo, rich, comment; QStringList lines; };
    const QList<Case> cases = {
        {true, false, false,
         {"0,1,4,1,A.txt:say abc here", "4,1,2,1,D.txt:x abc", "5,1,0,1,E.txt:abc", "5,1,4,2,E.txt:abc",
          "11,1,0,1,Z.txt:abc"}},
        {false, true, false, {"7,2,13,2,R.rtf:second abc"}},
        // Kinds 3 and above through their side file only: Q.doc has none, so its own
        // content is never looked at; the side file of a node with nothing on disk is.
        {false, false, true, {"8,3,8,1,P.bmp:comment abc", "10,5,5,1,Gone.txt:left abc"}},
        {false, false, false, {"*** 検索ノード無し ***"}},
    };
    for (const Case &c : cases) {
        Query q = memoQuery(QStringLiteral("abc"));
        q.inMemo = c.memo;
        q.inRich = c.rich;
        q.inComment = c.comment;
        EXPECT_EQ(t.run(q), c.lines) << c.memo << c.rich << c.comment;
    }
}

TEST(TextSearchRun, ScopeBelowEndsAtTheFirstNodeAboveTheStartLevel)
{
    KindTree t;
    struct Case { bool all; int start; QStringList indexes; };
    const QList<Case> cases = {
        {true, 4, {"0", "4", "5", "5", "11"}},          // all nodes whatever is selected
        {false, 4, {"4", "5", "5"}},                    // D, then its later sibling E and E's child; ends at R.rtf
        {false, 2, {"4", "5", "5"}},                    // from B (a folder): its child and later siblings
        {false, 5, {"5", "5"}},
        {false, 0, {"0", "4", "5", "5", "11"}},         // level 0: nothing lies above it
        {false, 11, {"11"}},
        {false, 12, {}},                                // no such node: nothing searched
        {false, -1, {}},                                // nothing selected
    };
    for (const Case &c : cases) {
        Query q = memoQuery(QStringLiteral("abc"));
        q.allNodes = c.all;
        q.startIndex = c.start;
        const Result r = TextSearch::run(t.nodes, t.dir.path(), q);
        QStringList indexes;
        for (const QString &line : r.lines.mid(2))
            if (parseHitLine(line))
                indexes.append(line.section(u',', 0, 0));
        EXPECT_EQ(indexes, c.indexes) << c.all << " " << c.start;
        EXPECT_EQ(r.hits, c.indexes.size());
        EXPECT_EQ(r.lines.at(1).endsWith(c.all ? QStringLiteral("<全ノード検索>-----")
                                                : QStringLiteral("<下層ノード検索>-----")), true);
        if (c.indexes.isEmpty())
            EXPECT_EQ(r.lines.size(), 3);
    }
}

TEST(TextSearchRun, EmptyTreeAndNoHitGiveExactlyThreeLines)
{
    RegisteredText registered;
    TestDir dir;
    dir.createFile("a.txt", "nothing here");
    for (const QList<Node> &nodes : {QList<Node>{}, nodesOf({{0, "a.txt"}})}) {
        const Result r = TextSearch::run(nodes, dir.path(), memoQuery(QStringLiteral("abc")));
        EXPECT_EQ(r.lines, QStringList({QStringLiteral("検索文字=3,abc"),
                                        QString(14, u'-') + QStringLiteral("<全ノード検索>-----"),
                                        QStringLiteral("*** 検索ノード無し ***")}));
        EXPECT_EQ(r.hits, 0);
    }
}

TEST(TextSearchRun, MemosAreSearchedInTheFormTheyWereWrittenIn)
{
    RegisteredText registered;
    TestDir dir;
    const QString text = QStringLiteral("一行目\r\n二行目に検索語\r\n");
    dir.createFile("sjis.txt", sjis(text));
    dir.createFile("utf8.txt", text.toUtf8());
    dir.createFile("bom.txt", "\xEF\xBB\xBF" + text.toUtf8());
    // Bytes after a NUL are not part of the text the view shows.
    dir.createFile("nul.txt", sjis(QStringLiteral("前")) + QByteArray(1, '\0') + sjis(QStringLiteral("検索語")));
    const QList<Node> nodes = nodesOf({{0, "sjis.txt"}, {0, "utf8.txt"}, {0, "bom.txt"}, {0, "nul.txt"}});
    const Result r = TextSearch::run(nodes, dir.path(), memoQuery(QStringLiteral("検索語")));
    EXPECT_EQ(r.lines.mid(2), QStringList({QStringLiteral("0,1,8,2,sjis.txt:二行目に検索語"),
                                           QStringLiteral("1,1,8,2,utf8.txt:二行目に検索語"),
                                           // a byte-order mark is not text: positions count from after it
                                           QStringLiteral("2,1,8,2,bom.txt:二行目に検索語")}));
}

// The window's list asks for a piece of a long line around each hit (a memo of one long
// line would otherwise be in the list whole once for every hit it holds); lines that fit
// and orvane-cli's lines stay whole.
TEST(TextSearchRun, TheWindowsListShowsAPieceOfALongLineAroundEachHit)
{
    RegisteredText registered;
    TestDir dir;
    const QString a(3000, u'a'), b(3000, u'b'), c(5000, u'c'), d(5000, u'd');
    const QString fits = QStringLiteral("x") + QString(98, u'-') + QStringLiteral("語"); // 100 characters
    dir.createFile("sjis.txt", sjis(fits + QStringLiteral("\r\n") + a + QStringLiteral("語") + b + QStringLiteral("\r\n語")
                                    + c + QStringLiteral("\r\n") + d + QStringLiteral("語")));
    const QString pairs = QString(1500, u'-').replace(u'-', QStringLiteral("😀"));
    dir.createFile("utf8.txt", (pairs + QStringLiteral("x語") + pairs).toUtf8());
    const QList<Node> nodes = nodesOf({{0, "sjis.txt"}, {0, "utf8.txt"}});
    Query query = memoQuery(QStringLiteral("語"));
    const Result whole = TextSearch::run(nodes, dir.path(), query);
    query.shownLineLength = 100;
    const Result shown = TextSearch::run(nodes, dir.path(), query);

    const QString dots = QStringLiteral("…");
    const QStringList expected = {
        QStringLiteral("0,1,99,1,sjis.txt:") + fits,
        QStringLiteral("0,1,3101,2,sjis.txt:") + dots + QString(10, u'a') + QStringLiteral("語") + QString(89, u'b') + dots,
        QStringLiteral("0,1,6103,3,sjis.txt:語") + QString(99, u'c') + dots,
        QStringLiteral("0,1,16105,4,sjis.txt:") + dots + QString(99, u'd') + QStringLiteral("語"),
    };
    ASSERT_EQ(shown.lines.size(), 2 + 5);
    EXPECT_EQ(shown.lines.mid(2, 4), expected);
    // In the memo of pairs both cuts fall between two halves and move to keep each pair.
    const QString cut = shown.lines.at(6).section(u':', 1);
    EXPECT_TRUE(cut.startsWith(dots + QStringLiteral("😀")) && cut.endsWith(QStringLiteral("😀") + dots)) << cut.left(4).toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("x語")));
    EXPECT_EQ(cut.size(), 2 + 98);
    for (qsizetype i = 0; i < cut.size(); ++i) {
        EXPECT_FALSE(cut.at(i).isHighSurrogate() && (i + 1 == cut.size() || !cut.at(i + 1).isLowSurrogate())) << i;
        EXPECT_FALSE(cut.at(i).isLowSurrogate() && (i == 0 || !cut.at(i - 1).isHighSurrogate())) << i;
    }
    EXPECT_TRUE(shown.lines.at(6).startsWith(QStringLiteral("1,1,3001,1,utf8.txt:")));

    ASSERT_EQ(whole.lines.size(), 2 + 5);
    EXPECT_EQ(whole.lines.at(3), QStringLiteral("0,1,3101,2,sjis.txt:") + a + QStringLiteral("語") + b);
    EXPECT_EQ(whole.lines.at(6), QStringLiteral("1,1,3001,1,utf8.txt:") + pairs + QStringLiteral("x語") + pairs);
    // The jump reads the same node, offset and line from either.
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(parseHitLine(shown.lines.at(i))->offset, parseHitLine(whole.lines.at(i))->offset);
}

TEST(TextSearchRun, DuplicatedCodesAreFoundWhicheverCodeTheFileUses)
{
    RegisteredText registered;
    TestDir dir;
    // ∵ is 81E6 and 879A, ≒ 81E0 and 8790, ⅰ EEEF and FA40 in code page 932.
    dir.createFile("nec.txt", QByteArray("x\x87\x9A y\x87\x90 z\xFA\x40"));
    dir.createFile("jis.txt", QByteArray("x\x81\xE6 y\x81\xE0 z\xEE\xEF"));
    const QList<Node> nodes = nodesOf({{0, "nec.txt"}, {0, "jis.txt"}});
    for (const QString &word : {QStringLiteral("∵"), QStringLiteral("≒"), QStringLiteral("ⅰ")}) {
        const Result r = TextSearch::run(nodes, dir.path(), memoQuery(word));
        EXPECT_EQ(r.hits, 2) << word.toStdString();
    }
}

TEST(TextSearchRun, UnsafeNamesAndUnreadableFilesArePassedOver)
{
    RegisteredText registered;
    TestDir dir;
    dir.createFile("in/a.txt", "abc");
    dir.createFile("in/locked.txt", "abc");
    dir.createFile("outside.txt", "abc");
    // A pipe named like a memo would block a reader for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("in/fifo.txt")).constData(), 0600), 0);
    giveToUnprivileged(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.file("in/locked.txt"), {}));
    const QList<Node> nodes =
        nodesOf({{0, ".."}, {1, "outside.txt"}, {0, "a.txt"}, {0, "locked.txt"}, {0, "fifo.txt"}});
    // Permissions hold for an ordinary user only.
    EXPECT_EQ(runUnprivileged([&]() -> QString {
                  const Result r = TextSearch::run(nodes, dir.file("in"), memoQuery(QStringLiteral("abc")));
                  if (r.lines.mid(2) != QStringList({QStringLiteral("2,1,0,1,a.txt:abc")}))
                      return QStringLiteral("lines: ") + r.lines.join(u'|');
                  if (r.unreadable.size() != 1 || !r.unreadable.at(0).contains(dir.file("in/locked.txt")))
                      return QStringLiteral("unreadable: ") + r.unreadable.join(u'|');
                  if (r.nodesSearched != 1)
                      return QStringLiteral("searched: %1").arg(r.nodesSearched);
                  return QString();
              }),
              QString());
}

TEST(TextSearchRun, RichTextOffsetsCountTheViewsCharacters)
{
    // Two paragraphs, a soft line break, a tab and Shift-JIS escapes: the offset must
    // point at the word in the text the rich-text view holds.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 x;}}"
                           "\\f0 \\'88\\'ea\\par a\\tab b\\line \\'8c\\'9f\\'8d\\'f5 end\\par}";
    const QString plain = richPlainText(rtf);
    const QList<TextHit> hits = findAll(plain, QStringLiteral("検索"));
    ASSERT_EQ(hits.size(), 1) << plain.toStdString();
    EXPECT_EQ(plain.mid(hits[0].offset, 2), QStringLiteral("検索"));
    EXPECT_EQ(hits[0].line, 3);
    EXPECT_EQ(hits[0].offset, 6);
}


namespace {

// The hits of MemoSearch, and of findAll on the decoded text, as comparable lines. Lines
// asked for in UTF-8 are decoded from it.
QStringList memoSearchLines(const QByteArray &bytes, const QString &word, bool utf8 = false)
{
    QStringList out;
    MemoSearch(word, utf8).run(bytes, [&](qsizetype offset, int line, const MemoSearch::Line &lineText) {
        const QString text = lineText.utf8.data() ? QString::fromUtf8(lineText.utf8) : lineText.text.toString();
        if (!utf8 && lineText.utf8.data())
            out.append(QStringLiteral("UTF-8 line not asked for"));
        out.append(QStringLiteral("%1,%2:").arg(offset).arg(line) + text);
    });
    return out;
}

QStringList decodedTextLines(const QByteArray &bytes, const QString &word)
{
    const QString text = GuardedText::textOf(bytes);
    QStringList out;
    for (const TextHit &h : findAll(text, word))
        out.append(QStringLiteral("%1,%2:").arg(h.offset).arg(h.line) + text.mid(h.lineStart, h.lineLength));
    return out;
}

} // namespace

// Searching raw bytes must give exactly the hits of the decoded text: never miss one,
// never find one that is not there, and count offsets and lines alike. Files are pieced
// together from Shift-JIS, UTF-8, both codes of characters that have two, line breaks of
// every kind, NULs and stray bytes; every piece of their text is tried as a word.
TEST(MemoSearch, FindsExactlyWhatTheDecodedTextHolds)
{
    const QStringList pieces = {QStringLiteral("検索"), QStringLiteral("ｱｲｳ"), QStringLiteral("abc"),
                                QStringLiteral("∵≒ⅰ"), QStringLiteral("表示"), QStringLiteral("ソ"), QStringLiteral("a\tb")};
    // The other code of ∵, ≒ and ⅰ, and a pair whose second byte is "@".
    const QList<QByteArray> raw = {"\x87\x9A", "\x87\x90", "\xFA\x40", "\xEE\xEF", "\x81\x40", "\x83\x5C"};
    const QList<QByteArray> breaks = {"\r\n", "\r", "\n"};
    const QStringList fixedWords = {QStringLiteral("∵"), QStringLiteral("≒"), QStringLiteral("ⅰ"), QStringLiteral("\n"),
                                    QStringLiteral("\n\n"), QStringLiteral("c\na"), QStringLiteral("@"),
                                    QStringLiteral("\\"), QString(QChar(0x1A))};
    QRandomGenerator rng(42);
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes;
        const int parts = 1 + rng.bounded(round % 4 == 0 ? 24 : 8);
        for (int p = 0; p < parts; ++p) {
            switch (rng.bounded(7)) {
            case 0: bytes += sjis(pieces.at(rng.bounded(pieces.size()))); break;
            case 1: bytes += pieces.at(rng.bounded(pieces.size())).toUtf8(); break;
            case 2: bytes += raw.at(rng.bounded(raw.size())); break;
            case 3: bytes += char(rng.bounded(256)); break;
            case 4: bytes += rng.bounded(10) == 0 ? QByteArray(1, '\0') : QByteArray("\x1A"); break;
            default: bytes += breaks.at(rng.bounded(breaks.size())); break;
            }
        }
        const QString text = GuardedText::textOf(bytes);
        QStringList words = fixedWords;
        for (int from = 0; from < text.size(); ++from)
            for (int len = 1; from + len <= text.size() && len <= 4; ++len)
                words.append(text.mid(from, len));
        for (const QString &word : words) {
            const QStringList expected = decodedTextLines(bytes, word);
            EXPECT_EQ(memoSearchLines(bytes, word), expected) << bytes.toHex().toStdString() << " " << word.toStdString();
            EXPECT_EQ(memoSearchLines(bytes, word, true), expected) << bytes.toHex().toStdString() << " " << word.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 4000);
}

TEST(MemoSearch, EveryCodeOfACharacterEveryLineBreakAndControlCharacters)
{
    struct Case { QByteArray bytes; QString word; QList<int> offsets; };
    const QList<Case> cases = {
        // ∵ is 81E6, 879A and FA5B, ≒ 81E0 and 8790, ⅰ EEEF and FA40 in code page 932.
        {"x\x87\x9A y\x81\xE6\xFA\x5B", QStringLiteral("∵"), {1, 4, 5}},
        {"x\x87\x90 y\x81\xE0", QStringLiteral("≒"), {1, 4}},
        {"\xFA\x40\xEE\xEF", QStringLiteral("ⅰ"), {0, 1}},
        {"\xFA\x40\xEE\xEF", QStringLiteral("ⅰⅰ"), {0}},
        // "\n" stands for CR LF, a lone CR and a lone LF alike; a CR is never in the text.
        {"a\r\nb a\rb a\nb", QStringLiteral("a\nb"), {0, 4, 8}},
        {"a\r\r\nb\n\r", QStringLiteral("\n\n"), {1, 4}},
        {"a\r\nb", QStringLiteral("\r"), {}},
        {"a\r\nb", QStringLiteral("\n"), {1}},
        {"a\tb\tc", QStringLiteral("\t"), {1, 3}},
        // Second bytes of pairs are no characters: "　" is 8140, "ソ" 835C.
        {"\x81\x40@", QStringLiteral("@"), {1}},
        {"\x83\x5C\\", QStringLiteral("\\"), {1}},
        // The text ends at the first NUL.
        {QByteArray("ab\0ab", 5), QStringLiteral("ab"), {0}},
        // U+001A is what invalid bytes decode to, as well as the byte 1A itself.
        {"\x1A-\x80", QString(QChar(0x1A)), {0, 2}},
    };
    for (const Case &c : cases) {
        QList<int> offsets;
        MemoSearch(c.word).run(c.bytes, [&](qsizetype offset, int, const MemoSearch::Line &) { offsets.append(int(offset)); });
        EXPECT_EQ(offsets, c.offsets) << c.bytes.toHex().toStdString() << " " << c.word.toStdString();
        EXPECT_EQ(memoSearchLines(c.bytes, c.word), decodedTextLines(c.bytes, c.word)) << c.bytes.toHex().toStdString();
    }
}

TEST(WordForms, EveryCodeOfEveryCharacterAndWhatRawBytesCannotShow)
{
    struct Case { QString word; int forms; bool decodeAll; };
    const QList<Case> cases = {
        {QStringLiteral("検索"), 1, false},
        {QStringLiteral("∵"), 3, false},
        {QStringLiteral("∵≒"), 6, false},
        {QStringLiteral("\n"), 3, false},
        {QStringLiteral("\n\n"), 8, false},   // not a lone CR then LF: that is one break
        {QStringLiteral("a\rb"), 0, false},    // no text holds a CR
        {QStringLiteral("😀"), 0, false},      // only UTF-8 can hold it
        {QString(QChar(0x1A)), 0, true},
        {QString(QChar::ReplacementCharacter), 0, true},
        {QString(4, QChar(0x2235)), 0, true},  // 3^4 forms: decoded instead
        {QStringLiteral("a") + QChar(0xD83D), 0, true}, // half a pair: matched by whole ones in the text
    };
    for (const Case &c : cases) {
        const WordForms f(c.word);
        EXPECT_EQ(f.sjis().size(), c.forms) << c.word.toStdString();
        EXPECT_EQ(f.decodeEveryFile(), c.decodeAll) << c.word.toStdString();
    }
    const WordForms kanji(QStringLiteral("検索"));
    const QByteArray without = sjis(QStringLiteral("関係ない文章"));
    const QByteArray with = sjis(QStringLiteral("ここで検索する"));
    EXPECT_FALSE(kanji.mayBeIn(without.constData(), without.size()));
    EXPECT_TRUE(kanji.mayBeIn(with.constData(), with.size()));
    const QByteArray utf8 = QStringLiteral("ここで検索する").toUtf8();
    EXPECT_TRUE(kanji.mayBeIn(utf8.constData(), utf8.size()));
}

namespace {

// Keeps the blocks of the result list as they come.
struct Blocks : Output {
    QStringList blocks;
    int stopAfter = -1; // stop once this many blocks came
    void lines(const QString &block) override { blocks.append(block); }
    bool stopped() const override { return stopAfter >= 0 && blocks.size() >= stopAfter; }
    QStringList lines() const
    {
        QString all = blocks.join(QString());
        all.chop(1);
        return all.split(u'\n');
    }
};

} // namespace

// Many files searched at once still list in walk order; a large file early on, whose
// lines come in many blocks, holds back the files after it without losing them.
TEST(TextSearchRun, LinesComeInWalkOrderWhateverFinishesFirst)
{
    RegisteredText registered;
    TestDir dir;
    QList<Node> nodes;
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("m%1.txt").arg(i);
        nodes.append({0, name});
        QByteArray body;
        for (int l = 0, lines = i == 1 ? 20000 : 1 + i % 3; l < lines; ++l)
            body += sjis(QStringLiteral("%1 行 abc").arg(l)) + "\r\n";
        dir.createFile(name, body);
    }
    // The expected lines, from the decoded text of each file in turn.
    QStringList expected = {headerLine1(QStringLiteral("abc")), headerLine2(QStringLiteral("abc"), true)};
    for (int i = 0; i < 200; ++i) {
        const QString text = GuardedText::textOf(dir.read(nodes.at(i).name));
        for (const TextHit &t : findAll(text, QStringLiteral("abc"))) {
            Hit h;
            h.index = i;
            h.kind = 1;
            h.offset = int(t.offset);
            h.line = t.line;
            h.name = nodes.at(i).name;
            h.lineText = text.mid(t.lineStart, t.lineLength);
            expected.append(hitLine(h));
        }
    }
    Blocks out;
    const Summary s = TextSearch::run(nodes, dir.path(), memoQuery(QStringLiteral("abc")), out);
    EXPECT_EQ(out.lines(), expected);
    EXPECT_EQ(s.hits, expected.size() - 2);
    EXPECT_EQ(s.nodesSearched, 200);
    EXPECT_TRUE(s.completed);
    EXPECT_GT(out.blocks.size(), 3); // handed out as found, not gathered first

    // An output that has had enough stops the search: nothing more, and no no-hit line.
    Blocks few;
    few.stopAfter = 2;
    const Summary stopped = TextSearch::run(nodes, dir.path(), memoQuery(QStringLiteral("abc")), few);
    EXPECT_FALSE(stopped.completed);
    EXPECT_LE(few.blocks.size(), 3);
    EXPECT_FALSE(few.blocks.join(QString()).contains(noHitLine()));
}

// One file whose hits come faster than they are written (a long line full of hits, the
// output a slow pipe) holds at most the limit of unwritten output, not all of it: the
// first job waits for the caller too. Every block still comes out, in order.
TEST(OrderedWork, TheFirstJobWaitsWhenItsOutputIsNotTaken)
{
    constexpr int kBlocks = 400;
    constexpr qsizetype kBlockChars = 1000; // 2,000 bytes a block
    constexpr qsizetype kLimit = 20000;     // ten blocks
    std::atomic<int> put{0};
    int aheadAtFirst = 0;
    QStringList seen;
    {
        OrderedWork work(2, kLimit);
        for (int job = 0; job < 2; ++job)
            work.add([&put, job](OrderedWork::Writer &w) {
                for (int b = 0; b < kBlocks; ++b) {
                    OrderedWork::Block block;
                    block.text = QString(kBlockChars, QChar(u'a' + job));
                    block.hits = b;
                    w.put(std::move(block));
                    if (job == 0)
                        ++put;
                }
            });
        work.close();
        ASSERT_TRUE(work.drain([&](OrderedWork::Block &&block) {
            if (seen.isEmpty()) {
                // The caller is slow with the first block: the job runs ahead of it as far
                // as it may (or to its end), then waits.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                while (put < kBlocks && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                aheadAtFirst = put;
            }
            seen.append(block.text.left(1) + QString::number(block.hits));
        }));
    }
    EXPECT_LE(aheadAtFirst, kLimit / (2 * kBlockChars) + 2);
    ASSERT_EQ(seen.size(), 2 * kBlocks);
    for (int i = 0; i < 2 * kBlocks; ++i)
        EXPECT_EQ(seen.at(i), QString(QChar(u'a' + i / kBlocks)) + QString::number(i % kBlocks)) << i;
}

// orvane-cli takes the result lines in UTF-8 straight from the engine: byte for byte the
// UTF-8 of the lines the window shows, whatever their characters.
TEST(TextSearchLines, Utf8LinesAreTheUtf8OfTheWindowsLines)
{
    const QStringList texts = {QStringLiteral("plain ascii"), QStringLiteral("日本語とｶﾀｶﾅ"),
                               QString(QChar(0xFEFF)) + QStringLiteral("bom"), QStringLiteral("é ß"),
                               QStringLiteral("😀 pair"), QString(QChar(0xD800)) + u'x', u'x' + QString(QChar(0xDC00)),
                               QString(QChar(0xD83D))};
    HitLines utf16(HitLines::Encoding::Utf16), utf8(HitLines::Encoding::Utf8);
    for (HitLines *lines : {&utf16, &utf8}) {
        lines->line(QStringLiteral("検索文字=2,ab"));
        lines->node(12, 1, QStringLiteral("名前,です.txt"));
        for (int i = 0; i < texts.size(); ++i)
            lines->hit(i * 1000, i + 1, texts.at(i));
        lines->hit(9999, texts.size(), texts.last()); // a second hit on the same line
    }
    EXPECT_EQ(utf8.takeUtf8(), utf16.takeText().toUtf8());
}
