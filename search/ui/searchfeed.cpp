#include "search/ui/searchfeed.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace {

// Lines held for the list at most (characters), before the engine waits.
constexpr qsizetype kPendingLimit = 2 << 20;
// The list takes lines for about this long, then lets the window handle its events.
constexpr qint64 kSliceMs = 20;

} // namespace

SearchFeed::SearchFeed(QPlainTextEdit *list, std::function<bool()> stillShown, QObject *parent)
    : QObject(parent), m_list(list), m_stillShown(std::move(stillShown)), m_nextSlice(new QTimer(this))
{
    m_nextSlice->setSingleShot(true);
    m_nextSlice->setInterval(0);
    connect(m_nextSlice, &QTimer::timeout, this, &SearchFeed::takeLines);
}

SearchFeed::~SearchFeed()
{
    stop();
}

void SearchFeed::start(const QList<TextSearch::Node> &nodes, const QString &baseDir, const TextSearch::Query &query)
{
    stop();
    m_list->setUndoRedoEnabled(false);
    m_list->clear();
    m_anyLine = false;
    m_stop = false;
    m_engineDone = false;
    m_posted = false;
    m_pending.clear();
    m_pendingSize = 0;
    m_summary = {};
    m_running = true;

    // The engine's lines go into the queue; it waits while the list is behind.
    struct ToQueue : TextSearch::Output {
        SearchFeed *feed;
        void lines(const QString &block) override
        {
            std::unique_lock lock(feed->m_mutex);
            feed->m_taken.wait(lock, [this] { return feed->m_stop || feed->m_pendingSize < kPendingLimit; });
            if (feed->m_stop)
                return;
            feed->m_pending.push_back(block);
            feed->m_pendingSize += block.size();
            feed->post();
        }
        bool stopped() const override
        {
            std::lock_guard lock(feed->m_mutex);
            return feed->m_stop;
        }
    };
    m_engine = std::thread([this, nodes, baseDir, query] {
        ToQueue out;
        out.feed = this;
        const TextSearch::Summary summary = TextSearch::run(nodes, baseDir, query, out);
        std::lock_guard lock(m_mutex);
        m_summary = summary;
        m_engineDone = true;
        post();
    });
}

// Asks the window's thread to take lines; called with the mutex held. The slice runs from
// the timer, as every later one does: run from a posted call, slices would follow one
// another ahead of the window's timers and painting, and the list would neither show
// its lines nor let the window's timers run until the engine paused.
void SearchFeed::post()
{
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(m_nextSlice, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

void SearchFeed::stop()
{
    m_nextSlice->stop();
    if (!m_engine.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pending.clear();
        m_pendingSize = 0;
    }
    m_taken.notify_all();
    m_engine.join();
    m_running = false;
}

void SearchFeed::takeLines()
{
    {
        std::lock_guard lock(m_mutex);
        m_posted = false;
    }
    if (!m_running)
        return;
    if (!m_stillShown()) {
        stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    QTextCursor cursor(m_list->document());
    cursor.movePosition(QTextCursor::End);
    for (;;) {
        QString block;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                break;
            block = std::move(m_pending.front());
            m_pending.pop_front();
            m_pendingSize -= block.size();
        }
        m_taken.notify_all();
        // Blocks end in a line break; the list's last line has none.
        block.chop(1);
        if (m_anyLine)
            block.prepend(u'\n');
        m_anyLine = true;
        cursor.insertText(block);
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    bool done = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.empty()) {
            m_posted = true;
            m_nextSlice->start();
        } else {
            done = m_engineDone;
        }
    }
    if (done) {
        m_engine.join();
        m_running = false;
        emit finished(m_summary);
    }
}
