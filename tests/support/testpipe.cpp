#include "support/testpipe.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TestPipe::TestPipe(const QString &path)
    : m_path(path)
{
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
}

bool TestPipe::finishesWithin(const std::function<void()> &call, int ms) const
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool inTime = done;
    // Release every reader still waiting: opening the other end lets its open return,
    // and closing it again gives it the end of the data.
    while (!done) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    return inTime;
}
