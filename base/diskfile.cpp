#include "base/diskfile.h"

#include "base/beneath.h"
#include "base/filefaults.h"
#include "base/sjiscodec.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <linux/fs.h>
#include <unistd.h>

namespace DiskFile {

namespace {

// The descriptor of a regular file opened for reading, or -1 with the reason in *error
// (and in *notAFile whether nothing is there or it is not a regular file). Opened without
// waiting (a pipe opened for reading would block until a writer comes); the descriptor
// itself is looked at, so what was checked is what gets read. A regular file never makes
// a read wait, so the descriptor may stay non-blocking.
int openRegularFd(const QString &path, QString *error, struct stat *st, bool *notAFile = nullptr)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(%2)").arg(path, QString::fromLocal8Bit(std::strerror(why)));
        if (notAFile)
            *notAFile = ::stat(name.constData(), st) != 0 || !S_ISREG(st->st_mode);
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(通常のファイルではありません)").arg(path);
        if (notAFile)
            *notAFile = true;
        return -1;
    }
    if (notAFile)
        *notAFile = false;
    return fd;
}

// read() that goes on after a signal; -1 with errno on failure.
qint64 readSome(int fd, char *into, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size_t(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

bool openRegular(QFile &file, const QString &path, QString *error)
{
    struct stat st;
    const int fd = openRegularFd(path, error, &st);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool readInto(const QString &path, QByteArray &bytes, QString *error, bool *notAFile)
{
    struct stat st;
    const int fd = openRegularFd(path, error, &st, notAFile);
    if (fd < 0)
        return false;
    // Read at the size the file says it has: a growing buffer would keep up to twice the
    // file's size allocated for as long as the bytes are kept (a tree's bytes are). Then on
    // to the end: what the file gained meanwhile, or all of a file that tells no size.
    const qint64 expected = st.st_size;
    if (bytes.capacity() < expected)
        bytes.reserve(expected); // exactly: resize alone would round up
    bytes.resize(expected);
    qint64 got = 0;
    qint64 n = 0;
    while (got < expected && (n = readSome(fd, bytes.data() + got, expected - got)) > 0)
        got += n;
    bytes.resize(got);
    char more[16384];
    while (n >= 0 && (n = readSome(fd, more, sizeof more)) > 0)
        bytes.append(more, n);
    const int why = errno;
    ::close(fd);
    if (n < 0) {
        if (error)
            *error = QStringLiteral("ファイル %1 を読めません。(%2)").arg(path, QString::fromLocal8Bit(std::strerror(why)));
        bytes.clear();
        return false;
    }
    return true;
}

ReadResult read(const QString &path)
{
    ReadResult r;
    r.ok = readInto(path, r.bytes, &r.error);
    return r;
}

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

constexpr int TemporarySuffixLength = 6;

// A new file in the folder, created by us alone: a hidden name that says whose it is
// (".memo.txt.k3x9qa"), so one left by a kill is not listed and can be told apart
// (isTemporaryName). It starts with the permissions a new file gets (0666 less the umask),
// as the target would.
int createTemporary(int folder, const QByteArray &fileName, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString random = QString::number(QRandomGenerator::system()->bounded(quint32(2176782336u)), 36);
        *name = '.' + fileName + '.' + random.rightJustified(TemporarySuffixLength, u'0').toLatin1();
        const int fd = ::openat(folder, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file already holds exactly these bytes.
bool holds(const QString &path, const QByteArray &bytes)
{
    const ReadResult now = read(path);
    return now.ok && now.bytes == bytes;
}

} // namespace

// In pieces of 64 KB, each of them a step that may fail, as a full disk fails part way.
bool writeAll(int fd, const char *data, qsizetype size)
{
    constexpr qsizetype Piece = 64 * 1024;
    while (size > 0) {
        if (FileFaults::check(FileFaults::Operation::Write))
            return false;
        const ssize_t n = ::write(fd, data, size_t(qMin(size, Piece)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

namespace {
thread_local int batchDepth = 0;
} // namespace

FlushBatch::FlushBatch(const QString &folder)
    : m_folder(folder)
{
    ++batchDepth;
}

FlushBatch::~FlushBatch()
{
    if (--batchDepth > 0)
        return;
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ::sync();
        return;
    }
    ::syncfs(fd);
    ::close(fd);
}

bool FlushBatch::active()
{
    return batchDepth > 0;
}

namespace {

bool fsyncFolder(int fd)
{
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

} // namespace

bool flushFolder(const QString &folder)
{
    if (FlushBatch::active())
        return true; // the batch flushes it all at its end
    return fsyncFolder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool flushFolderAt(int folder)
{
    if (FlushBatch::active())
        return true;
    return fsyncFolder(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

AtomicWriter::AtomicWriter(const QString &path) : m_path(path)
{
    // Written through a link to the file it names, never replacing the link itself; in a
    // tree's folder only where that file is in the tree's folder too.
    const Beneath::Place place = Beneath::resolve(path, Beneath::Last::Followed);
    if (const Beneath::Refusal &refusal = place.refusal()) {
        m_refusedOutside = refusal.kind == Beneath::Refusal::Outside;
        fail(refusal.reason());
        return;
    }
    if (!place.ok()) {
        fail(reason(place.error()));
        return;
    }
    // The folder reached, held open for the writer's steps.
    m_folder = ::openat(place.folder(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        fail(reason(errno));
        return;
    }
    m_name = place.name();
    struct stat st;
    const bool exists = ::fstatat(m_folder, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        fail(QStringLiteral("フォルダーです"));
        return;
    }
    // Read-only means no write permission for the owner, also when running as root
    // (which the system itself would let write anything).
    if (exists && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        fail(QStringLiteral("読み取り専用です"));
        return;
    }

    // The new version goes to a temporary file that is forced to the disk before it takes
    // the target's name, and the folder is forced after the rename: killed or cut off at
    // any moment, the target is the previous version or the new one, never a part.
    m_fd = createTemporary(m_folder, m_name, &m_tmp);
    if (m_fd < 0) {
        fail(reason(errno));
        return;
    }
    if (exists && !S_ISLNK(st.st_mode) && ::fchmod(m_fd, st.st_mode & 07777) != 0)
        abandon(errno);
}

AtomicWriter::~AtomicWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_tmp.isEmpty())
        ::unlinkat(m_folder, m_tmp.constData(), 0);
    dropPrevious();
    if (m_folder >= 0)
        ::close(m_folder);
}

bool AtomicWriter::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("ファイル %1 を書き込めません。(%2)").arg(m_path, why);
    return false;
}

bool AtomicWriter::abandon(int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tmp.isEmpty())
        ::unlinkat(m_folder, m_tmp.constData(), 0);
    m_tmp.clear();
    return fail(reason(error));
}

bool AtomicWriter::copyCurrent()
{
    if (m_fd < 0)
        return false;
    const int in = ::openat(m_folder, m_name.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno == ENOENT ? true : abandon(errno); // no file yet: nothing to keep
    struct stat st;
    if (::fstat(in, &st) != 0) {
        const int why = errno;
        ::close(in);
        return abandon(why);
    }
    if (FileFaults::check(FileFaults::Operation::Copy)) {
        const int why = errno;
        ::close(in);
        return abandon(why);
    }
    // The bytes never pass through this process where the file system can help: shared
    // with the present file (a reflink), else copied inside the kernel, else read and
    // written in pieces.
    bool done = st.st_size == 0;
#ifdef FICLONE
    if (!done && ::ioctl(m_fd, FICLONE, in) == 0)
        done = ::lseek(m_fd, 0, SEEK_END) == st.st_size;
#endif
    off_t copied = 0;
    while (!done) {
        const ssize_t n = ::copy_file_range(in, nullptr, m_fd, nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0) {
            done = true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            break; // not offered here: the plain way
        const int why = errno;
        ::close(in);
        return abandon(why);
    }
    if (!done) {
        static constexpr qsizetype Piece = 1 << 20;
        QByteArray buffer(Piece, Qt::Uninitialized);
        for (;;) {
            const qint64 n = readSome(in, buffer.data(), Piece);
            if (n < 0 || (n > 0 && !writeAll(m_fd, buffer.constData(), n))) {
                const int why = errno;
                ::close(in);
                return abandon(why);
            }
            if (n == 0)
                break;
        }
    }
    ::close(in);
    return true;
}

bool AtomicWriter::write(const char *data, qsizetype size)
{
    if (m_fd < 0)
        return false;
    if (!writeAll(m_fd, data, size))
        return abandon(errno);
    m_written += size;
    return true;
}

bool AtomicWriter::finish()
{
    if (m_fd < 0)
        return false;
    if (FileFaults::check(FileFaults::Operation::Flush) || ::fsync(m_fd) != 0)
        return abandon(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlinkat(m_folder, m_tmp.constData(), 0);
        m_tmp.clear();
        return fail(reason(why));
    }
    return true;
}

bool AtomicWriter::commit(bool keepPrevious)
{
    if (m_tmp.isEmpty() || (m_fd >= 0 && !finish()))
        return false;
    if (keepPrevious) {
        // The present version stays reachable under a hidden name of its own (a second
        // link to it, not a copy) until the caller knows whether it is still wanted.
        m_hadPrevious = ::faccessat(m_folder, m_name.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
        for (int attempt = 0; m_hadPrevious && attempt < 100; ++attempt) {
            const QString random = QString::number(QRandomGenerator::system()->bounded(quint32(2176782336u)), 36);
            m_previous = '.' + m_name + '.' + random.rightJustified(TemporarySuffixLength, u'0').toLatin1();
            if (::linkat(m_folder, m_name.constData(), m_folder, m_previous.constData(), 0) == 0)
                break;
            m_previous.clear();
            if (errno != EEXIST)
                break;
        }
        m_keptPrevious = true;
    }
    if (FileFaults::check(FileFaults::Operation::Rename)
        || ::renameat(m_folder, m_tmp.constData(), m_folder, m_name.constData()) != 0) {
        const int why = errno;
        ::unlinkat(m_folder, m_tmp.constData(), 0);
        m_tmp.clear();
        dropPrevious();
        return fail(reason(why));
    }
    m_tmp.clear();
    // The new version is in place; the folder's entry goes to the disk too, so that a
    // power cut cannot bring the previous version back. Should that flush fail, the file
    // already holds the whole new version: reporting a failure would make the caller keep
    // (and later take for someone else's change) what is in fact written.
    flushFolderAt(m_folder);
    return true;
}

bool AtomicWriter::restorePrevious()
{
    if (!m_keptPrevious)
        return false;
    m_keptPrevious = false;
    bool ok;
    if (!m_hadPrevious)
        ok = ::unlinkat(m_folder, m_name.constData(), 0) == 0; // there was no file before
    else
        ok = !m_previous.isEmpty() && ::renameat(m_folder, m_previous.constData(), m_folder, m_name.constData()) == 0;
    if (ok) {
        m_previous.clear();
        flushFolderAt(m_folder);
    } else {
        fail(reason(m_previous.isEmpty() && m_hadPrevious ? EPERM : errno));
    }
    return ok;
}

void AtomicWriter::dropPrevious()
{
    if (!m_previous.isEmpty())
        ::unlinkat(m_folder, m_previous.constData(), 0);
    m_previous.clear();
    m_keptPrevious = false;
}

bool writeAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    AtomicWriter file(path);
    // A file outside that holds these bytes already loses nothing by being left alone:
    // a view shown through such a link and left unchanged is not an error.
    if (file.refusedOutside() && holds(path, bytes))
        return true;
    const bool ok = file.write(bytes.constData(), bytes.size()) && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

bool isTemporaryName(const QString &name, QString *target)
{
    const qsizetype dot = name.size() - TemporarySuffixLength - 1;
    if (dot < 2 || !name.startsWith(u'.') || name.at(dot) != u'.')
        return false;
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    if (target)
        *target = name.mid(1, dot - 1);
    return true;
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    const Sjis::Encoded enc = Sjis::encode(text);
    if (!enc.ok) {
        if (error)
            *error = QStringLiteral("ファイル %1 に保存できない文字があります: %2").arg(path, enc.unencodable);
        return false;
    }
    return writeAtomic(path, enc.bytes, error);
}

} // namespace DiskFile
