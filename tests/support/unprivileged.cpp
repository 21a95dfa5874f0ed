/*
 * Runs parts of a test as the unprivileged user kUnprivilegedId. runUnprivileged forks a child,
 * which drops root through dropRoot, runs the body and sends its answer back through a pipe; the
 * parent reads until the pipe closes and then reaps the child. becomeUnprivileged performs the
 * same drop in a child that the test forks itself. giveToUnprivileged hands a test tree to that
 * user beforehand, so the child can work in it.
 */
#include "support/unprivileged.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: gives up root for good; false when it is still there.
bool dropRoot()
{
    if (::geteuid() != 0)
        return true;
    // The supplementary groups and the group are set before the user, because once the user is no
    // longer root neither can be changed.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(kUnprivilegedId)) != 0
        || ::setuid(uid_t(kUnprivilegedId)) != 0)
        return false;
    // Success needs both that the user really changed and that taking root back fails, so root is
    // gone for good.
    return ::geteuid() == uid_t(kUnprivilegedId) && ::setuid(0) != 0;
}

void writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        // An interrupted write is retried and a partial write moves on past the bytes already
        // written; an error or a zero-length write drops the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
}

} // namespace

bool becomeUnprivileged()
{
    return dropRoot();
}

QString runUnprivileged(const std::function<QString()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe to the child");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return QStringLiteral("no child process");
    }
    if (pid == 0) {
        ::close(channel[0]);
        // "+" marks an answer, so that a child that ends without one is told apart.
        const QString answer = dropRoot() ? body() : QStringLiteral("the child could not give up root");
        writeAll(channel[1], '+' + answer.toUtf8());
        ::close(channel[1]);
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent reads until end of data, so a child that dies before writing its answer leaves no
    // leading "+", and its wait status is reported instead.
    if (!received.startsWith('+'))
        return QStringLiteral("the child ended without an answer (status %1)").arg(status);
    return QString::fromUtf8(received.mid(1));
}

void giveToUnprivileged(const QString &path)
{
    if (::geteuid() != 0)
        return;
    auto give = [](const QString &p) {
        ::lchown(QFile::encodeName(p).constData(), uid_t(kUnprivilegedId), gid_t(kUnprivilegedId));
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}
