#include "nodeops/fileheld.h"

#include "base/uiport.h"
#include "nodeops/fsentry.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

bool lockedElsewhere(const QString &fsPath)
{
    const QByteArray native = QFile::encodeName(fsPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false; // unreadable: the command itself will meet the refusal
    bool held = false;
    // A whole-file lock (flock) taken through any other open file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        held = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    // A record lock: open-file-description locks conflict with the locks of other
    // processes and with those of other descriptions in this one.
    if (!held) {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 0;
        if (::fcntl(fd, F_OFD_GETLK, &probe) == 0)
            held = probe.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

bool allDigits(const char *name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// The device of each mount of this process's table by its id: fdinfo names the mount
// a descriptor's file is on by that id.
QHash<int, dev_t> mountDevices()
{
    QHash<int, dev_t> devices;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return devices;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // "36 35 98:0 /root /mount ...": mount id, parent id, major:minor, ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const qsizetype colon = fields.at(2).indexOf(':');
        bool idOk = false, majorOk = false, minorOk = false;
        const int id = fields.at(0).toInt(&idOk);
        const uint major = fields.at(2).left(colon).toUInt(&majorOk);
        const uint minor = fields.at(2).mid(colon + 1).toUInt(&minorOk);
        if (idOk && majorOk && minorOk && colon > 0)
            devices.insert(id, makedev(major, minor));
    }
    return devices;
}

// Reads a small file of /proc relative to a folder descriptor.
QByteArray readSmall(int folder, const char *name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer - 1)) < 0 && errno == EINTR) {
    }
    ::close(fd);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// The number after "\n" + key in fdinfo ("pos:" always comes first); -1 when missing.
qint64 fieldOf(const QByteArray &info, const char *key)
{
    const qsizetype at = info.indexOf(QByteArray("\n") + key);
    if (at < 0)
        return -1;
    const qsizetype start = at + 1 + qsizetype(std::strlen(key));
    const qsizetype end = info.indexOf('\n', start);
    bool ok = false;
    const qint64 value = info.mid(start, end < 0 ? -1 : end - start).trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

struct Target {
    dev_t dev;
    ino_t ino;
    QByteArray path;  // canonical, for a system whose fdinfo has no inode
    QByteArray tail;  // "/" + its name: a descriptor of a file with one name ends so
    bool oneName;     // no other name (hard link) leads to the file
    QHash<int, dev_t> mounts;
};

// Whether a descriptor of a process names the file. Only what the system keeps of the
// descriptor itself is read: the link text and fdinfo, never the file it names.
bool descriptorNames(int fdFolder, int infoFolder, const char *fd, const Target &target)
{
    char link[4096];
    const ssize_t n = ::readlinkat(fdFolder, fd, link, sizeof link);
    if (n <= 0 || link[0] != '/')
        return false; // sockets, pipes, anonymous files
    // The file's only name ends what the system shows of a descriptor of it, whatever
    // folder the process sees it in; the rest are other files, not worth reading fdinfo for.
    if (target.oneName && !QByteArrayView(link, n).endsWith(target.tail))
        return false;
    const QByteArray info = readSmall(infoFolder, fd);
    const qint64 mount = fieldOf(info, "mnt_id:");
    const qint64 ino = fieldOf(info, "ino:");
    if (ino < 0 || mount < 0)
        return QByteArray(link, n) == target.path;
    const auto device = target.mounts.constFind(int(mount));
    return device != target.mounts.cend() && *device == target.dev && ino_t(ino) == target.ino;
}

// Whether any open descriptor of the process names the file; false for a process that
// is gone or cannot be looked into (another user's).
bool processHasOpen(int proc, const char *pid, const Target &target, const QElapsedTimer &clock, qint64 boundMs,
                    bool *timeUp)
{
    const int processFolder = ::openat(proc, pid, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (processFolder < 0)
        return false;
    const int fdFolder = ::openat(processFolder, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int infoFolder = ::openat(processFolder, "fdinfo", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(processFolder);
    DIR *dir = fdFolder >= 0 ? ::fdopendir(fdFolder) : nullptr;
    if (!dir) {
        if (fdFolder >= 0)
            ::close(fdFolder);
        if (infoFolder >= 0)
            ::close(infoFolder);
        return false;
    }
    bool found = false;
    int looked = 0;
    while (const dirent *e = ::readdir(dir)) {
        if (!allDigits(e->d_name))
            continue;
        if (++looked % 64 == 0 && clock.elapsed() > boundMs) {
            *timeUp = true;
            break;
        }
        if (infoFolder >= 0 && descriptorNames(::dirfd(dir), infoFolder, e->d_name, target)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    if (infoFolder >= 0)
        ::close(infoFolder);
    return found;
}

} // namespace

HeldAnswer fileHeldWithin(const QString &fsPath, std::chrono::milliseconds bound)
{
    HeldAnswer answer;
    if (fsPath.isEmpty() || FsEntry::typeAt(fsPath) != FsEntry::Type::File)
        return answer;
    if (lockedElsewhere(fsPath)) {
        answer.held = true;
        return answer;
    }
    struct stat st;
    if (::stat(QFile::encodeName(fsPath).constData(), &st) != 0)
        return answer;
    const QByteArray canonical = QFile::encodeName(QFileInfo(fsPath).canonicalFilePath());
    const Target target{st.st_dev,     st.st_ino,          canonical, canonical.mid(canonical.lastIndexOf('/')),
                        st.st_nlink <= 1, mountDevices()};
    QElapsedTimer clock;
    clock.start();
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = proc >= 0 ? ::fdopendir(proc) : nullptr;
    if (!dir) {
        if (proc >= 0)
            ::close(proc);
        return answer;
    }
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    bool timeUp = false;
    while (const dirent *e = ::readdir(dir)) {
        if (!allDigits(e->d_name) || self == e->d_name)
            continue;
        if (clock.elapsed() > bound.count()) {
            timeUp = true;
            break;
        }
        if (processHasOpen(::dirfd(dir), e->d_name, target, clock, bound.count(), &timeUp)) {
            answer.held = true;
            break;
        }
        if (timeUp)
            break;
    }
    ::closedir(dir);
    answer.complete = answer.held || !timeUp;
    return answer;
}

bool FileHeld(const QString &fsPath, std::chrono::milliseconds bound)
{
    const HeldAnswer answer = fileHeldWithin(fsPath, bound);
    if (!answer.complete)
        ui().showMessage(QStringLiteral("ファイル %1 を他のプログラムが開いていないか、時間内に確かめきれませんでした。\r"
                                        "確かめた範囲では開かれていないため、そのまま続けます。")
                             .arg(fsPath));
    return answer.held;
}
