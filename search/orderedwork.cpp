/*
 * Runs jobs on a fixed set of threads and gives their output to drain in the order the jobs were
 * added. Each job has a Slot in m_slots, indexed by its sequence number minus m_head. Workers and
 * Writer::put wait on m_room, and drain waits on m_output for the front slot. drain pops a slot
 * once it is done and empty, which makes the next slot first and wakes the threads.
 */
#include "search/orderedwork.h"

OrderedWork::OrderedWork(int threads, qsizetype limit) : m_limit(limit)
{
    // At least one thread even for threads ≤ 0, so added jobs always run.
    for (int i = 0; i < std::max(1, threads); ++i)
        m_threads.emplace_back([this] { workerLoop(); });
}

OrderedWork::~OrderedWork()
{
    // Cancelling first wakes every waiting thread so that the joins can finish.
    cancel();
    for (std::thread &t : m_threads)
        t.join();
}

void OrderedWork::add(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
        m_jobs.push_back(std::move(job));
        // Slot and job are added together, so a job's slot exists before it starts.
        m_slots.emplace_back();
    }
    m_room.notify_one();
}

void OrderedWork::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_room.notify_all();
    m_output.notify_all();
}

void OrderedWork::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_jobs.clear();
    }
    m_room.notify_all();
    m_output.notify_all();
}

bool OrderedWork::cancelled()
{
    return m_cancelled;
}

void OrderedWork::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A new job starts when it is first, or while the output held leaves room.
        m_room.wait(lock, [this] {
            return m_cancelled || (m_jobs.empty() && m_closed)
                || (!m_jobs.empty() && (m_nextStart == m_head || m_held <= m_limit));
        });
        if (m_cancelled || m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        const size_t seq = m_nextStart++;
        lock.unlock();
        Writer writer(this, seq);
        // Runs unlocked, so jobs and the caller proceed side by side.
        job(writer);
        lock.lock();
        if (!m_cancelled)
            slot(seq).done = true;
        // drain only ever waits on the front slot, so finishing a later job wakes no one.
        if (seq == m_head) // the caller waits for the first job only
            m_output.notify_one();
    }
}

void OrderedWork::Writer::put(Block &&block)
{
    OrderedWork &w = *m_work;
    {
        std::unique_lock lock(w.m_mutex);
        w.m_room.wait(lock, [&] {
            // The check is made before adding, so one block may take the total past the limit.
            return w.m_cancelled || (m_seq == w.m_head ? w.slot(m_seq).held <= w.m_limit : w.m_held <= w.m_limit);
        });
        if (w.m_cancelled)
            return;
        w.m_held += block.size();
        Slot &mine = w.slot(m_seq);
        mine.held += block.size();
        mine.blocks.push_back(std::move(block));
        if (m_seq != w.m_head)
            return;
    }
    w.m_output.notify_one();
}

bool OrderedWork::Writer::cancelled() const
{
    return m_work->m_cancelled;
}

bool OrderedWork::drain(const std::function<void(Block &&)> &take)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_output.wait(lock, [this] {
            return m_cancelled || (m_closed && m_slots.empty())
                || (!m_slots.empty() && (!m_slots.front().blocks.empty() || m_slots.front().done));
        });
        if (m_cancelled)
            return false;
        if (m_slots.empty())
            return true; // closed, and every job drained
        Slot &first = m_slots.front();
        if (!first.blocks.empty()) {
            Block block = std::move(first.blocks.front());
            first.blocks.pop_front();
            const bool wasFull = m_held > m_limit || first.held > m_limit;
            m_held -= block.size();
            first.held -= block.size();
            // Wakes threads only when this take brought a count from over the limit back to within
            // it.
            const bool roomMade = wasFull && (m_held <= m_limit || first.held <= m_limit);
            lock.unlock();
            if (roomMade)
                m_room.notify_all();
            // take runs unlocked, so workers may keep writing while the caller handles a block.
            take(std::move(block));
            lock.lock();
        } else {
            m_slots.pop_front();
            ++m_head;
            // A new first job never waits, nor does a thread about to start it.
            m_room.notify_all();
        }
    }
}
