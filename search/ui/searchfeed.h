#pragma once
// Fills the window's result list while the search runs: the engine works on a thread of
// its own and hands its lines over as it finds them; the list takes them in slices of a
// few milliseconds between the window's other events, so the window stays answerable
// with a million hits and the first hits show at once. Lines the list has not taken yet
// are held up to a bound (the engine waits beyond it), so memory grows only with what the
// list itself holds.
//
// The list is the search tab's memo (MemoF). Undo is off for it: a result list is never
// edited, and keeping every insertion for undo would double what it holds. The feed stops,
// dropping what is left, when the list is taken over (the second pane) or a new search
// starts.

#include "search/textsearch.h"

#include <QObject>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QPlainTextEdit;
class QTimer;

class SearchFeed : public QObject
{
    Q_OBJECT

public:
    // stillShown: false once the list shows something else; the feed then stops.
    SearchFeed(QPlainTextEdit *list, std::function<bool()> stillShown, QObject *parent = nullptr);
    ~SearchFeed() override;

    // Empties the list and starts the search; a search still running is stopped first.
    void start(const QList<TextSearch::Node> &nodes, const QString &baseDir, const TextSearch::Query &query);
    // Stops a running search; the lines listed so far stay.
    void stop();
    bool running() const { return m_running; }

signals:
    // The whole result list is in the list.
    void finished(const TextSearch::Summary &summary);

private:
    void takeLines();
    void post();

    QPlainTextEdit *m_list;
    std::function<bool()> m_stillShown;
    // Runs the next slice once the window has handled what came meanwhile (a posted call
    // would run before the user's input and timers, and the window would never answer).
    QTimer *m_nextSlice;
    bool m_running = false;
    bool m_anyLine = false; // the list holds a line: the next one starts after a break
    std::thread m_engine;

    // Between the engine's thread and the window's.
    std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<QString> m_pending;
    qsizetype m_pendingSize = 0;
    bool m_stop = false;
    bool m_engineDone = false;
    bool m_posted = false;
    TextSearch::Summary m_summary;
};
