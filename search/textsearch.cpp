#include "search/textsearch.h"

#include "base/diskfile.h"
#include "base/globals.h"
#include "base/sjiscodec.h"
#include "formats/rtf/rtfreader.h"
#include "search/hitlines.h"
#include "search/orderedwork.h"
#include "search/sjishits.h"
#include "search/wordforms.h"
#include "tree/commentheader.h"
#include "tree/entrynames.h"
#include "tree/guardedtext.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

namespace TextSearch {

QString headerLine1(const QString &word)
{
    return QStringLiteral("検索文字=%1,").arg(Sjis::byteLength(word)) + word;
}

QString headerLine2(const QString &word, bool allNodes)
{
    return QString(Sjis::byteLength(headerLine1(word)), u'-')
        + (allNodes ? QStringLiteral("<全ノード検索>-----") : QStringLiteral("<下層ノード検索>-----"));
}

QString noHitLine()
{
    return QStringLiteral("*** 検索ノード無し ***");
}

QString hitLine(const Hit &hit)
{
    HitLines lines(HitLines::Encoding::Utf16);
    lines.node(hit.index, hit.kind, hit.name);
    lines.hit(hit.offset, hit.line, hit.lineText);
    QString text = lines.takeText();
    text.chop(1);
    return text;
}

namespace {

// Every occurrence of word in text at or after `from`, with its line: fn(offset, line,
// line start, line end). The line is followed along as the hits move on, so the text is
// scanned once.
template <typename Fn>
void forEachTextHit(QStringView text, QStringView word, qsizetype from, Fn fn)
{
    if (word.isEmpty())
        return;
    qsizetype lineStart = 0;
    qsizetype lineEnd = -1; // end of the line at lineStart, found when first needed
    int line = 1;
    for (qsizetype p = text.indexOf(word, from); p >= 0; p = text.indexOf(word, p + 1)) {
        for (qsizetype nl = text.indexOf(u'\n', lineStart); nl >= 0 && nl < p; nl = text.indexOf(u'\n', lineStart)) {
            lineStart = nl + 1;
            lineEnd = -1;
            ++line;
        }
        if (lineEnd < 0) {
            lineEnd = text.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = text.size();
        }
        fn(p, line, lineStart, lineEnd);
    }
}

} // namespace

QList<TextHit> findAll(const QString &text, const QString &word)
{
    QList<TextHit> hits;
    forEachTextHit(text, word, 0, [&](qsizetype offset, int line, qsizetype start, qsizetype end) {
        hits.append({offset, line, start, end - start});
    });
    return hits;
}

QString richPlainText(const QByteArray &bytes)
{
    QTextDocument doc;
    Rtf::read(bytes, &doc);
    return doc.toPlainText();
}

MemoSearch::MemoSearch(const QString &word, bool utf8Lines) : m_word(word), m_forms(word), m_utf8Lines(utf8Lines) {}

void MemoSearch::run(const QByteArray &bytes, const HitFn &hit) const
{
    auto inText = [&](const QString &text, qsizetype from) {
        forEachTextHit(text, m_word, from, [&](qsizetype offset, int line, qsizetype start, qsizetype end) {
            hit(offset, line, Line{QStringView(text).sliced(start, end - start), {}, offset - start});
        });
    };
    if (m_word.isEmpty())
        return;
    if (m_forms.decodeEveryFile()) {
        inText(GuardedText::textOf(bytes), 0);
        return;
    }
    // Most files do not hold the word in any of its forms: that is found on the raw bytes.
    if (!m_forms.mayBeIn(bytes.constData(), bytes.size()))
        return;
    if (GuardedText::formOf(bytes) == GuardedText::Form::Utf8) {
        inText(GuardedText::textOf(bytes), 0);
        return;
    }
    const char *nul = static_cast<const char *>(std::memchr(bytes.constData(), 0, size_t(bytes.size())));
    SjisHits hits(bytes.constData(), nul ? nul - bytes.constData() : bytes.size(), m_forms.sjis(), m_utf8Lines);
    SjisHits::Hit h;
    while (hits.next(&h))
        hit(h.offset, h.line, Line{h.lineText, h.lineUtf8, h.column});
    if (hits.needsDecoding())
        inText(GuardedText::textOf(bytes), hits.resumeOffset());
}

namespace {

// Output held beyond the file whose lines are being handed out, at most.
constexpr qsizetype kHeldOutput = 8 << 20;
// Lines are handed out in blocks of about this size.
constexpr qsizetype kBlock = 64 << 10;
// Files handed to a thread at once.
constexpr size_t kBatch = 32;

bool wanted(const Query &q, int kind)
{
    if (kind == KindMemo)
        return q.inMemo;
    if (kind == KindRich)
        return q.inRich;
    return kind >= KindImage && q.inComment;
}

// One file to search.
struct FileJob {
    int index;
    int kind;
    QString name;
    QString file;
};

// What every file of one search shares.
struct Search {
    QString word;
    MemoSearch memo;
    HitLines::Encoding encoding;
    int shownLineLength;
};

// Searches files one after the other and writes their hit lines.
class FileSearch
{
public:
    FileSearch(const Search &search, OrderedWork::Writer &writer)
        : m_search(search), m_writer(writer), m_lines(search.encoding, kBlock, search.shownLineLength)
    {
    }

    void run(const FileJob &job, QByteArray &buffer)
    {
        m_lines.node(job.index, job.kind, job.name);
        QString error;
        bool notAFile = false;
        if (!DiskFile::readInto(job.file, buffer, &error, &notAFile)) {
            // Nothing on disk, or something that is not a file (a folder, a pipe), is passed
            // over without a word; a file that cannot be read is named with the reason.
            if (!notAFile)
                m_done.problems.append(error);
            return;
        }
        ++m_done.searched;
        const QByteArray &bytes = buffer;
        if (job.kind == KindRich) {
            const QString text = richPlainText(bytes);
            forEachTextHit(text, m_search.word, 0, [&](qsizetype offset, int line, qsizetype start, qsizetype end) {
                hit(offset, line, QStringView(text).sliced(start, end - start), offset - start);
            });
        } else {
            m_search.memo.run(bytes, [this](qsizetype offset, int line, const MemoSearch::Line &lineText) {
                if (lineText.utf8.data())
                    m_lines.hitUtf8(offset, line, lineText.utf8);
                else
                    m_lines.hit(offset, line, lineText.text, lineText.column);
                counted();
            });
        }
    }

    // Hands out what is left, with the counts of all files.
    void finish()
    {
        flush();
        m_writer.put(std::move(m_done));
    }

private:
    void hit(qsizetype offset, int line, QStringView lineText, qsizetype column)
    {
        m_lines.hit(offset, line, lineText, column);
        counted();
    }
    void counted()
    {
        ++m_done.hits;
        if (m_lines.size() >= kBlock)
            flush();
    }

    void flush()
    {
        if (m_lines.size() == 0)
            return;
        OrderedWork::Block block;
        if (m_lines.encoding() == HitLines::Encoding::Utf8)
            block.utf8 = m_lines.takeUtf8();
        else
            block.text = m_lines.takeText();
        block.hits = std::exchange(m_done.hits, 0);
        m_writer.put(std::move(block));
    }

    const Search &m_search;
    OrderedWork::Writer &m_writer;
    HitLines m_lines;
    OrderedWork::Block m_done; // the counts not yet handed out
};

int threadCount()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// The walk: every node in scope, in order, classified as it comes; each file to search
// becomes a job. Runs on a thread of its own while the files are searched.
void walk(const QList<Node> &nodes, const QString &baseDir, const Query &query, const QStringList &memoExts,
          const std::shared_ptr<const Search> &search, OrderedWork &work)
{
    const int start = query.allNodes ? 0 : query.startIndex;
    if (query.word.isEmpty() || start < 0 || start >= nodes.size())
        return;
    const int bound = nodes.at(start).level;
    // Files go to the threads a few at a time: one hand-over per file would cost more
    // than searching a small memo.
    std::vector<FileJob> batch;
    auto addBatch = [&] {
        if (batch.empty())
            return;
        work.add([search, files = std::move(batch)](OrderedWork::Writer &writer) {
            thread_local QByteArray buffer; // the thread's room for file bytes, kept between files
            FileSearch file(*search, writer);
            for (const FileJob &job : files) {
                if (writer.cancelled())
                    return;
                file.run(job, buffer);
            }
            file.finish();
        });
        batch = {};
    };
    const EntryNames::ListingScope listings; // a folder listed once for its names not found exactly
    // The walk keeps the folder of each level (as a path, and open for the kinds);
    // it starts with the ancestors of the first node searched, root first.
    NodePaths::LevelFolders folders(NodePaths::folderFsPath(baseDir, QStringLiteral("\\")), u'/');
    PreorderKinds kinds(baseDir, memoExts);
    QList<int> ancestors;
    for (int i = 0; i < start; ++i) {
        ancestors.resize(nodes.at(i).level);
        ancestors.append(i);
    }
    ancestors.resize(qMin(qsizetype(bound), ancestors.size()));
    for (int i : ancestors) {
        folders.enter(nodes.at(i).level, nodes.at(i).name);
        kinds.next(nodes.at(i).level, nodes.at(i).name, QString());
    }
    for (int i = start; i < nodes.size(); ++i) {
        const Node &node = nodes.at(i);
        if (!query.allNodes && node.level < bound)
            break;
        if (i % 1024 == 0 && work.cancelled())
            return;
        const QString fsPath = NodePaths::entryFsPath(folders.enter(node.level, node.name), node.name);
        const int kind = kinds.next(node.level, node.name, NodePaths::extOf(node.name));
        if (kind == KindFolder || !wanted(query, kind) || fsPath.isEmpty())
            continue;
        batch.push_back({i, kind, node.name, kind >= KindImage ? commentFilePath(fsPath) : fsPath});
        if (batch.size() == kBatch)
            addBatch();
    }
    addBatch();
}

} // namespace

Summary run(const QList<Node> &nodes, const QString &baseDir, const Query &query, Output &out)
{
    Summary summary;
    const HitLines::Encoding encoding = out.wantsUtf8() ? HitLines::Encoding::Utf8 : HitLines::Encoding::Utf16;
    HitLines header(encoding);
    header.line(headerLine1(query.word));
    header.line(headerLine2(query.word, query.allNodes));
    auto handOut = [&](HitLines &lines) {
        if (encoding == HitLines::Encoding::Utf8)
            out.utf8Lines(lines.takeUtf8());
        else
            out.lines(lines.takeText());
    };
    handOut(header);

    const QStringList memoExts = query.memoExts.value_or(MemoExtList);
    const auto search = std::make_shared<const Search>(Search{query.word, MemoSearch(query.word, encoding == HitLines::Encoding::Utf8), encoding,
                                                                  query.shownLineLength});
    {
        OrderedWork work(threadCount(), kHeldOutput);
        std::thread walker([&] {
            walk(nodes, baseDir, query, memoExts, search, work);
            work.close();
        });
        const bool drained = work.drain([&](OrderedWork::Block &&block) {
            summary.hits += block.hits;
            summary.nodesSearched += block.searched;
            summary.unreadable += block.problems;
            if (!block.text.isEmpty())
                out.lines(block.text);
            if (!block.utf8.isEmpty())
                out.utf8Lines(block.utf8);
            if (out.stopped())
                work.cancel();
        });
        summary.completed = drained;
        work.cancel(); // the walk stops at once when the drain ended early
        walker.join();
    }
    if (summary.completed && summary.hits == 0) {
        HitLines none(encoding);
        none.line(noHitLine());
        handOut(none);
    }
    return summary;
}

Result run(const QList<Node> &nodes, const QString &baseDir, const Query &query)
{
    struct Gather : Output {
        QString all;
        void lines(const QString &block) override { all += block; }
    } gather;
    const Summary s = run(nodes, baseDir, query, gather);
    Result result;
    gather.all.chop(1);
    result.lines = gather.all.split(u'\n');
    result.hits = s.hits;
    result.nodesSearched = s.nodesSearched;
    result.unreadable = s.unreadable;
    return result;
}

std::optional<HitRef> parseHitLine(const QString &line)
{
    const QList<QStringView> fields = QStringView(line).split(u',');
    if (fields.size() < 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const QStringView f = fields.at(i);
        if (f.isEmpty())
            return std::nullopt;
        for (QChar c : f)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        bool ok = false;
        values[i] = f.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return HitRef{values[0], values[1], values[2], values[3]};
}

int lineCaret(const QString &viewText, int line, const QString &word)
{
    if (line < 1)
        return -1;
    qsizetype start = 0;
    for (int n = 1; n < line; ++n) {
        const qsizetype nl = viewText.indexOf(u'\n', start);
        if (nl < 0)
            return -1;
        start = nl + 1;
    }
    qsizetype end = viewText.indexOf(u'\n', start);
    if (end < 0)
        end = viewText.size();
    const qsizetype at = QStringView(viewText).mid(start, end - start).indexOf(word);
    return int(start + (at < 0 ? 0 : at));
}

} // namespace TextSearch
