#pragma once
// Work done on several threads whose output must come out in the order the work was
// handed in: the search reads and searches many files at once, and its result list
// lists them in walk order.
//
// Each job writes its output in blocks as it goes. The caller takes the blocks of the
// first unfinished job as they come, then those of the next; jobs further on keep
// theirs until their turn. So that memory stays bounded whatever the output, a job that
// is not first waits once the blocks held exceed a limit, and so does a thread about to
// start another job; the first job waits only for the caller to take its own blocks
// (a file whose hits come faster than they are written), so the run always moves on.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OrderedWork
{
public:
    // A block of one job's output: result-list lines in one of two encodings, and what
    // the job counted.
    struct Block {
        QString text;
        QByteArray utf8;
        int hits = 0;
        int searched = 0;
        QStringList problems;
        qsizetype size() const { return text.size() * 2 + utf8.size(); }
    };

    class Writer
    {
    public:
        // Hands a block over; waits while this job is not first and too much is held.
        void put(Block &&block);
        bool cancelled() const;

    private:
        friend class OrderedWork;
        Writer(OrderedWork *work, size_t seq) : m_work(work), m_seq(seq) {}
        OrderedWork *m_work;
        size_t m_seq;
    };
    using Job = std::function<void(Writer &)>;

    // threads: how many jobs run at once; limit: the bytes of output held at most
    // (beyond the first job's).
    OrderedWork(int threads, qsizetype limit);
    // Cancels what is left and waits for the threads.
    ~OrderedWork();
    OrderedWork(const OrderedWork &) = delete;
    OrderedWork &operator=(const OrderedWork &) = delete;

    void add(Job job);
    // No more jobs will be added.
    void close();
    // Gives every block to take, in job order, as soon as it is its turn, until all jobs
    // added before close() are done; false when cancelled first.
    bool drain(const std::function<void(Block &&)> &take);
    // Stops the run: jobs not started are dropped, running ones see cancelled().
    void cancel();
    bool cancelled();

private:
    struct Slot {
        std::deque<Block> blocks;
        qsizetype held = 0; // bytes of its blocks
        bool done = false;
    };
    void workerLoop();
    Slot &slot(size_t seq) { return m_slots.at(seq - m_head); }

    std::mutex m_mutex;
    std::condition_variable m_room;   // jobs to start, or room for output (the threads wait)
    std::condition_variable m_output; // the first job's output or end (the caller waits)
    std::deque<Job> m_jobs;   // added, not started
    std::deque<Slot> m_slots; // from the first job not yet drained to the last added
    size_t m_head = 0;        // sequence number of m_slots.front()
    size_t m_nextStart = 0;   // sequence number of m_jobs.front()
    qsizetype m_held = 0;     // bytes of blocks held
    qsizetype m_limit;
    bool m_closed = false;
    std::atomic<bool> m_cancelled = false; // written under the mutex, read anywhere
    std::vector<std::thread> m_threads;
};
