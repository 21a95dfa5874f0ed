// Searching side by side with `LC_ALL=C grep -rF` of the same bytes. Generates 10,000
// Shift-JIS memos of about 10 KB each (about 100 MB) in 100 folders, a rare word in one
// memo of a hundred, and times `orvane-cli search` against grep with every byte form the
// word's characters have (-e for each), both printing into a pipe that is read and
// thrown away, for:
//   - the rare word (検索語),
//   - words with a character two codes decode to (≒, ∵, ⅰ) and a control character,
//   - a word in nearly every memo (確認, hundreds of thousands of hit lines; grep prints
//     every line it finds),
//   - memos whose 100,000 lines end in LF alone or CR alone, against the same memo in
//     CR LF (the cost must not depend on the line ends),
//   - memory: one memo of a single 400 KB line full of hits, and 20 memos of one 100 KB
//     line searched for "ab" (each hit line repeats its whole line),
// and the window: a search with about a million hits into the result list, and one of
// the memo of a single 400 KB line, each in a process of its own, with the time until
// the list is complete, the longest stretch in which the window handled no event (a
// timer that should tick every 5 ms), and the memory.
// Each figure is the median of RUNS runs, ours and grep taken in turn after one warm-up
// round. The load average is printed before and after.
//
//   bench_search [MEMOS] [FOLDER] [RUNS]   (defaults: 10000, a temporary folder, 5; a
//                                           FOLDER that already holds the memos is reused)

#include "app/ui/mainwindow.h"
#include "base/globals.h"
#include "base/sjiscodec.h"
#include "base/uiport.h"
#include "bench/support/generatedtree.h"
#include "bench/support/sidebyside.h"
#include "search/searchstate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <tuple>
#include <vector>

namespace {

const QStringList kPhrases = {
    QStringLiteral("今日は朝から雨が降っていた。"), QStringLiteral("会議の議事録をまとめる。"),
    QStringLiteral("来週の予定を確認すること。"), QStringLiteral("ソフトウェアの設計について考える。"),
    QStringLiteral("ﾊﾝｶｸｶﾀｶﾅの行もある。"), QStringLiteral("Plain ASCII text line, 1234567890."),
    QStringLiteral("表示と保存の確認をした。"), QStringLiteral("東京都千代田区一丁目。"),
    QStringLiteral("資料を読み、要点を書き出した。"), QStringLiteral("明日は晴れるでしょう。"),
};

struct Random {
    quint32 seed;
    int operator()(int n)
    {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The memos and their tree file; returns the tree file's path.
QString generateMemos(const QString &root, int memos)
{
    std::vector<QByteArray> encoded;
    for (const QString &p : kPhrases)
        encoded.push_back(Sjis::encode(p).bytes);
    const QByteArray word = Sjis::encode(QStringLiteral("検索語")).bytes;
    Random rnd{2024};
    QByteArray tree;
    const int perFolder = 100;
    for (int i = 0; i < memos; ++i) {
        const QString folder = QStringLiteral("フォルダ%1").arg(i / perFolder, 3, 10, QLatin1Char('0'));
        if (i % perFolder == 0) {
            QDir().mkpath(root + u'/' + folder);
            tree += Sjis::encode(folder).bytes + "\r\n";
        }
        const QString name = QStringLiteral("メモ%1.txt").arg(i, 5, 10, QLatin1Char('0'));
        tree += '\t' + Sjis::encode(name).bytes + "\r\n";
        QByteArray body;
        body.reserve(10400);
        const bool holds = i % 100 == 37;
        while (body.size() < 10000) {
            for (int k = 0; k < 4; ++k)
                body += encoded[size_t(rnd(int(encoded.size())))];
            if (holds && rnd(20) == 0)
                body += word;
            body += "\r\n";
        }
        writeFile(root + u'/' + folder + u'/' + name, body);
    }
    const QString treeFile = root + QStringLiteral("/Bench.Orvan");
    writeFile(treeFile, tree);
    return treeFile;
}

// One memo of a single line of about 400 KB, made of the phrases.
QString generateOneLine(const QString &root)
{
    QDir().mkpath(root);
    Random rnd{7};
    QByteArray line;
    while (line.size() < 400 * 1024)
        line += Sjis::encode(kPhrases.at(rnd(int(kPhrases.size())))).bytes;
    writeFile(root + QStringLiteral("/line.txt"), line + "\r\n");
    writeFile(root + QStringLiteral("/Line.Orvan"), "line.txt\r\n");
    return root + QStringLiteral("/Line.Orvan");
}

// One memo of 100,000 lines of phrases that each hold 確認, ended by `lineBreak` alone
// (a file made by a program that writes LF or CR only).
QString generateOtherBreaks(const QString &root, const QByteArray &lineBreak)
{
    QDir().mkpath(root);
    Random rnd{11};
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += Sjis::encode(kPhrases.at(rnd(int(kPhrases.size()))) + QStringLiteral("確認")).bytes + lineBreak;
    writeFile(root + QStringLiteral("/breaks.txt"), text);
    writeFile(root + QStringLiteral("/Breaks.Orvan"), "breaks.txt\r\n");
    return root + QStringLiteral("/Breaks.Orvan");
}

// 20 memos of one line of 100 KB of lower-case letters.
QString generateAb(const QString &root)
{
    QDir().mkpath(root);
    Random rnd{99};
    QByteArray tree;
    for (int i = 0; i < 20; ++i) {
        QByteArray line;
        line.reserve(100 * 1024);
        while (line.size() < 100 * 1024)
            line += char('a' + rnd(26));
        const QByteArray name = "ab" + QByteArray::number(i) + ".txt";
        writeFile(root + u'/' + QString::fromLatin1(name), line);
        tree += name + "\r\n";
    }
    writeFile(root + QStringLiteral("/Ab.Orvan"), tree);
    return root + QStringLiteral("/Ab.Orvan");
}

// The grep command for a word given as the byte sequences of its forms.
std::vector<QByteArray> grepArgs(const QList<QByteArray> &forms, const QString &folder)
{
    std::vector<QByteArray> args = {"grep", "-rF"};
    for (const QByteArray &f : forms) {
        args.push_back("-e");
        args.push_back(f);
    }
    args.push_back(QFile::encodeName(folder));
    return args;
}

// Answers the search dialog with the word, memos only, all nodes.
class AnsweringUi : public UiPort
{
public:
    explicit AnsweringUi(const QString &word) : m_word(word) {}
    void showMessage(const QString &) override {}
    void errorMessage(const QString &) override {}
    void reportError(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString &, const QString &) override { return false; }
    int askChoice(const QString &, const QString &, const QStringList &) override { return -1; }
    void beep() override {}
    QString openFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    bool runSearchDialog(SearchState &state) override
    {
        state.allNodes = true;
        state.confirm(m_word, true, false, false);
        return true;
    }

private:
    QString m_word;
};

// The window's figures, in a process of its own (so that its memory is its own): the
// search of WORD in TREE until the result list holds LINES lines.
int windowChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString treeFile = QString::fromLocal8Bit(argv[2]);
    const QString word = QString::fromUtf8(argv[3]);
    const int lines = std::atoi(argv[4]);
    QTemporaryDir temp;
    const QString exePath = makeBenchExeDir(temp.path() + QStringLiteral("/exe"));
    AnsweringUi port(word);
    setUiPort(&port);
    TOrvaneF window(exePath, {treeFile});
    window.resize(1000, 700);
    window.show();
    window.FormActivate();
    QApplication::processEvents();
    const double rssBefore = residentMb();

    // A timer that should tick every 5 ms: the longest gap between its ticks is the
    // longest time the window could not answer the user.
    QElapsedTimer clock;
    double lastTick = 0, longestGap = 0, firstLines = -1;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (firstLines < 0 && window.MemoF->blockCount() > 1000)
            firstLines = now;
    });
    clock.start();
    ticker.start();
    window.ToolButtonSClick();
    const double handlerMs = clock.nsecsElapsed() / 1e6;
    longestGap = std::max(longestGap, handlerMs - lastTick);
    lastTick = handlerMs;
    {
        // The window's own event loop, as the application runs it, until the list is complete.
        QEventLoop loop;
        QTimer check;
        check.setInterval(50);
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (window.MemoF->blockCount() >= lines || clock.elapsed() >= 600000)
                loop.quit();
        });
        check.start();
        loop.exec();
    }
    const double doneMs = clock.nsecsElapsed() / 1e6;
    if (firstLines < 0)
        firstLines = doneMs;
    // Scrolling to the end and back, as a user looking through the list would.
    QElapsedTimer scroll;
    scroll.start();
    window.MemoF->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    window.MemoF->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    const double scrollMs = scroll.nsecsElapsed() / 1e6;
    std::printf("%d %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", window.MemoF->blockCount(), handlerMs, firstLines, doneMs,
                longestGap, scrollMs, rssBefore, peakResidentMb());
    setUiPort(nullptr);
    return 0;
}

struct Case {
    const char *title;
    QString word;
    QList<QByteArray> forms; // every byte sequence the word's text can come from
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (argc == 5 && QByteArray(argv[1]) == "--window")
        return windowChild(argc, argv);
    QCoreApplication app(argc, argv);
    const int memos = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir temp;
    const QString root = argc > 2 && argv[2][0] ? QString::fromLocal8Bit(argv[2]) : temp.path() + QStringLiteral("/search");
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const QString memoRoot = root + QStringLiteral("/memos");
    QDir().mkpath(memoRoot);

    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));
    QElapsedTimer gen;
    gen.start();
    QString treeFile = memoRoot + QStringLiteral("/Bench.Orvan");
    if (!QFile::exists(treeFile))
        treeFile = generateMemos(memoRoot, memos);
    QString lineTree = root + QStringLiteral("/line/Line.Orvan");
    if (!QFile::exists(lineTree))
        lineTree = generateOneLine(root + QStringLiteral("/line"));
    QString abTree = root + QStringLiteral("/ab/Ab.Orvan");
    if (!QFile::exists(abTree))
        abTree = generateAb(root + QStringLiteral("/ab"));
    qint64 bytes = 0;
    int files = 0;
    for (const QFileInfo &folder : QDir(memoRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo &memo : QDir(folder.filePath()).entryInfoList(QDir::Files)) {
            bytes += memo.size();
            ++files;
        }
    std::printf("memos: %d, %.1f MB, ready in %.0f ms; %d runs of each, medians\n\n", files, bytes / 1e6,
                gen.nsecsElapsed() / 1e6, runs);

    const QByteArray cli = QByteArray(ORVANE_BINARY_DIR "/orvane-cli");
    auto sjis = [](const QString &s) { return Sjis::encode(s).bytes; };
    // Characters with two codes: ≒ 81E0 and 8790, ∵ 81E6 and 879A, ⅰ EEEF and FA40.
    const QList<Case> cases = {
        {"rare word 検索語 (one memo in a hundred)", QStringLiteral("検索語"), {sjis(QStringLiteral("検索語"))}},
        {"two codes: ≒", QStringLiteral("≒"), {"\x81\xE0", "\x87\x90"}},
        {"two codes: ∵", QStringLiteral("∵"), {"\x81\xE6", "\x87\x9A"}},
        {"two codes: ⅰ", QStringLiteral("ⅰ"), {"\xEE\xEF", "\xFA\x40"}},
        {"control character: TAB", QStringLiteral("\t"), {"\t"}},
        {"word in nearly every memo: 確認 (every hit line printed)", QStringLiteral("確認"), {sjis(QStringLiteral("確認"))}},
    };
    QList<double> ratios;
    for (const Case &c : cases) {
        const std::vector<QByteArray> ours = {cli, "search", QFile::encodeName(treeFile), c.word.toUtf8()};
        const std::vector<QByteArray> anchor = grepArgs(c.forms, memoRoot);
        const SideBySide s = interleave(runs, [&] { return runProgram(ours); },
                                        [&] { return runProgram(anchor, {"LC_ALL=C"}); });
        printSideBySide(c.title, "orvane-cli search", "LC_ALL=C grep -rF", s, 1.5);
        ratios.append(s.ours.wallMs / s.anchor.wallMs);
    }

    std::printf("\nline ends other than CR LF: one memo of 100,000 lines, each holding 確認, against the same memo "
                "in CR LF:\n");
    auto breaksTree = [&](const QString &name, const QByteArray &lineBreak) {
        const QString folder = root + u'/' + name;
        const QString tree = folder + QStringLiteral("/Breaks.Orvan");
        return QFile::exists(tree) ? tree : generateOtherBreaks(folder, lineBreak);
    };
    const QString crLfTree = breaksTree(QStringLiteral("crlf"), QByteArrayLiteral("\r\n"));
    for (const auto &[title, name, lineBreak] : {std::tuple{"LF only", "lf", QByteArrayLiteral("\n")},
                                                 std::tuple{"CR only", "cr", QByteArrayLiteral("\r")}}) {
        const QString tree = breaksTree(QString::fromLatin1(name), lineBreak);
        const std::vector<QByteArray> ours = {cli, "search", QFile::encodeName(tree), QByteArrayLiteral("確認")};
        const std::vector<QByteArray> anchor = {cli, "search", QFile::encodeName(crLfTree), QByteArrayLiteral("確認")};
        printSideBySide(title, "orvane-cli search", "the same memo in CR LF",
                        interleave(runs, [&] { return runProgram(ours); }, [&] { return runProgram(anchor); }), 1.5);
    }

    std::printf("\nmemory bounded by the largest file, not by the result:\n");
    {
        const std::vector<QByteArray> ours = {cli, "search", QFile::encodeName(lineTree), QByteArrayLiteral("確認")};
        const std::vector<QByteArray> anchor =
            grepArgs({sjis(QStringLiteral("確認"))}, QFileInfo(lineTree).absolutePath());
        const SideBySide s = interleave(runs, [&] { return runProgram(ours); },
                                        [&] { return runProgram(anchor, {"LC_ALL=C"}); });
        printSideBySide("one memo of a single 400 KB line, 確認 (each hit line holds the whole line)",
                        "orvane-cli search", "LC_ALL=C grep -rF", s, 0);
    }
    {
        const std::vector<QByteArray> ours = {cli, "search", QFile::encodeName(abTree), QByteArrayLiteral("ab")};
        const std::vector<QByteArray> anchor = grepArgs({"ab"}, QFileInfo(abTree).absolutePath());
        const SideBySide s = interleave(runs, [&] { return runProgram(ours); },
                                        [&] { return runProgram(anchor, {"LC_ALL=C"}); });
        printSideBySide("20 memos of one 100 KB line, \"ab\" (aim: under 200 MB peak)", "orvane-cli search",
                        "LC_ALL=C grep -rF", s, 0);
        std::printf("  peak memory %.1f MB (aim: under 200 MB)%s\n", s.ours.peakMb,
                    s.ours.peakMb >= 200 ? "  ABOVE AIM" : "");
    }

    // The window, with about a million hits, and with a memo of one long line (each of its
    // hits listed as a piece of the line): the number of lines comes from the CLI.
    const struct {
        const char *title;
        QString tree;
        QString word;
    } windowCases[] = {
        {"about a million hits", treeFile, QStringLiteral("を")},
        {"one memo of a single 400 KB line", lineTree, QStringLiteral("確認")},
    };
    for (const auto &wc : windowCases) {
        const QString &windowTree = wc.tree;
        const QString &windowWord = wc.word;
        const RunFigures counted = runProgram({cli, "search", QFile::encodeName(windowTree), windowWord.toUtf8()});
        std::printf("\nthe window's result list, %s, %s (%lld bytes of lines from orvane-cli):\n", wc.title,
                    qPrintable(windowWord), counted.outBytes);
        // Lines: count them from a run into a file.
        const QByteArray out = QFile::encodeName(temp.path() + QStringLiteral("/lines.txt"));
        runProgram({cli, "search", QFile::encodeName(windowTree), windowWord.toUtf8()}, {}, out);
        QFile f(QString::fromLocal8Bit(out));
        f.open(QIODevice::ReadOnly);
        const int lines = int(f.readAll().count('\n'));
        QFile::remove(QString::fromLocal8Bit(out));
        QList<double> handler, first, done, gap, scroll, rss, peak;
        int shown = 0;
        for (int i = 0; i < std::min(runs, 3); ++i) {
            const QByteArray result = QFile::encodeName(temp.path() + QStringLiteral("/window.txt"));
            runProgram({QByteArray(argv[0]), "--window", QFile::encodeName(windowTree), windowWord.toUtf8(),
                        QByteArray::number(lines)},
                       {}, result);
            QFile r(QString::fromLocal8Bit(result));
            r.open(QIODevice::ReadOnly);
            const QList<QByteArray> v = r.readAll().trimmed().split(' ');
            if (v.size() < 8)
                continue;
            shown = v[0].toInt();
            handler.append(v[1].toDouble());
            first.append(v[2].toDouble());
            done.append(v[3].toDouble());
            gap.append(v[4].toDouble());
            scroll.append(v[5].toDouble());
            rss.append(v[6].toDouble());
            peak.append(v[7].toDouble());
        }
        std::printf("  list lines %d of %d; search command returned after %.0f ms, first 1,000 lines shown after "
                    "%.0f ms, list complete after %.0f ms\n",
                    shown, lines, median(handler), median(first), median(done));
        std::printf("  longest time without answering the user: %.0f ms; to the end of the list and back: %.0f ms\n",
                    median(gap), median(scroll));
        std::printf("  resident memory %.0f MB before the search, peak %.0f MB\n", median(rss), median(peak));
    }
    std::printf("\nload average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
