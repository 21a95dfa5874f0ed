#include "base/diskfile.h"

#include "base/beneath.h"
#include "base/filefaults.h"
#include "base/sjiscodec.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskFile {

bool openRegular(QFile &file, const QString &path, QString *error)
{
    // Without waiting: a pipe opened for reading would block until a writer comes. The
    // descriptor itself is looked at, so what was checked is what gets read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(%2)").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(通常のファイルではありません)").arg(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

ReadResult read(const QString &path)
{
    ReadResult r;
    QFile f;
    if (!openRegular(f, path, &r.error))
        return r;
    // Read at the size the file says it has: readAll's growing buffer would keep twice
    // the file's size allocated for as long as the bytes are kept (a tree's bytes are).
    const qint64 expected = f.isSequential() ? 0 : f.size();
    if (expected > 0) {
        r.bytes.reserve(expected); // exactly: resize alone would round up
        r.bytes.resize(expected);
        qint64 got = 0;
        for (qint64 n = 0; got < expected && (n = f.read(r.bytes.data() + got, expected - got)) > 0;)
            got += n;
        r.bytes.resize(got);
    }
    if (f.error() == QFileDevice::NoError)
        r.bytes += f.readAll(); // what the file gained meanwhile, or all of a file that tells no size
    if (f.error() != QFileDevice::NoError) {
        r.error = QStringLiteral("ファイル %1 を読めません。(%2)").arg(path, f.errorString());
        r.bytes.clear();
        return r;
    }
    r.ok = true;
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

bool writeAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("ファイル %1 を書き込めません。(%2)").arg(path, why);
        return false;
    };
    // Written through a link to the file it names, never replacing the link itself; in a
    // tree's folder only where that file is in the tree's folder too.
    const Beneath::Place place = Beneath::resolve(path, Beneath::Last::Followed);
    if (const Beneath::Refusal &refusal = place.refusal()) {
        // A file outside that holds these bytes already loses nothing by being left
        // alone: a view shown through such a link and left unchanged is not an error.
        if (refusal.kind == Beneath::Refusal::Outside && holds(path, bytes))
            return true;
        return fail(refusal.reason());
    }
    if (!place.ok())
        return fail(reason(place.error()));
    const int folder = place.folder();
    const QByteArray &name = place.name();
    struct stat st;
    const bool exists = ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(QStringLiteral("フォルダーです"));
    // Read-only means no write permission for the owner, also when running as root
    // (which the system itself would let write anything).
    if (exists && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return fail(QStringLiteral("読み取り専用です"));

    // The new version goes to a temporary file that is forced to the disk before it takes
    // the target's name, and the folder is forced after the rename: killed or cut off at
    // any moment, the target is the previous version or the new one, never a part.
    QByteArray tmp;
    const int fd = createTemporary(folder, name, &tmp);
    if (fd < 0)
        return fail(reason(errno));
    auto abandon = [&](int why) {
        ::close(fd);
        ::unlinkat(folder, tmp.constData(), 0);
        return fail(reason(why));
    };
    if (exists && !S_ISLNK(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return abandon(errno);
    if (FileFaults::check(FileFaults::Operation::Flush) || ::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlinkat(folder, tmp.constData(), 0);
        return fail(reason(why));
    }
    if (FileFaults::check(FileFaults::Operation::Rename)
        || ::renameat(folder, tmp.constData(), folder, name.constData()) != 0) {
        const int why = errno;
        ::unlinkat(folder, tmp.constData(), 0);
        return fail(reason(why));
    }
    // The new version is in place; the folder's entry goes to the disk too, so that a
    // power cut cannot bring the previous version back. Should that flush fail, the file
    // already holds the whole new version: reporting a failure would make the caller keep
    // (and later take for someone else's change) what is in fact written.
    flushFolderAt(folder);
    return true;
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
