#pragma once
// A named pipe for the tests of readers that must never wait on one, and a way to run
// such a reader that cannot hang the test: past the deadline the pipe gets a writer,
// which lets a reader blocked on it go on, and the test fails instead of hanging.

#include <QString>

#include <functional>

class TestPipe
{
public:
    // Makes the pipe (its folder must exist).
    explicit TestPipe(const QString &path);
    const QString &path() const { return m_path; }

    // Runs the call on a thread; false when it had not returned within `ms`.
    bool finishesWithin(const std::function<void()> &call, int ms = 5000) const;

private:
    QString m_path;
};
