/*
 * Carries out the file model's disk steps in two layers: the path functions resolve a destination
 * through Beneath::resolve into an open folder descriptor and a name, then hand both to the At
 * functions, which act only relative to that descriptor and never follow a link. Each At step
 * first checks the entry's type and the folder's owner write bit, then asks FileFaults whether a
 * simulated failure is due, and only then calls the system. A copy is written under a random
 * hidden name beside the destination, given the source's mode and times, flushed, and then moved
 * into place by takeName. A process-wide hook set through setBeforeCopyTakesItsName runs just
 * before that move.
 */
#include "nodeops/fsentry.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/filefaults.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FsEntry {

namespace {

// Turns a path into the bytes the system calls take, in the encoding QFile uses for file names.
QByteArray fs(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatOf(const QString &path, struct stat *st)
{
    // An empty path fails before lstat is called; lstat reports the link itself, not its target.
    return !path.isEmpty() && ::lstat(fs(path).constData(), st) == 0;
}

Type typeOf(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return Type::Folder;
    if (S_ISLNK(st.st_mode))
        return Type::Link;
    if (S_ISREG(st.st_mode))
        return Type::File;
    // Anything not a folder, link or regular file, such as a socket, pipe or device, counts as
    // Special.
    return Type::Special;
}

// A file that may be replaced or deleted: nothing there, a link, or a file with its
// owner write bit set.
bool replaceable(const struct stat &st)
{
    // A link passes whatever its own mode bits are, which matches makeWritable leaving links
    // alone.
    return S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR);
}

bool copyContent(int in, int out)
{
    // 64 KiB (1 << 16 bytes) per read, held on the stack.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // A read of zero bytes is end of file and the only way this loop succeeds.
        if (n == 0)
            return true;
        if (n < 0) {
            // A read interrupted by a signal is retried; any other read error fails the copy.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A copy the disk got wrong without a word, for the tests of the checks after a copy.
        if (FileFaults::check(FileFaults::Operation::CorruptCopy))
            buffer[0] = char(buffer[0] ^ 0x01);
        // Only the n bytes just read are written, so a short final read is copied exactly.
        if (!DiskFile::writeAll(out, buffer, n))
            return false;
    }
}

// isCopyTemporaryName matches this exact prefix plus six characters, so it must stay in step with
// temporaryName.
const QLatin1String CopyTemporaryPrefix(".orvane-copy-");

// A temporary name that listings never show (it starts with "."); isCopyTemporaryName
// knows it again.
QByteArray temporaryName()
{
    // 2176782336 is 36 to the sixth, so the number in base 36 has at most six digits;
    // rightJustified pads shorter ones with '0', e.g. 35 becomes "z" and then "00000z".
    const QString random = QString::number(QRandomGenerator::system()->bounded(quint32(2176782336u)), 36);
    return QByteArray(CopyTemporaryPrefix.data(), CopyTemporaryPrefix.size()) + random.rightJustified(6, u'0').toLatin1();
}

std::function<void(const QString &)> &beforeCopyTakesItsName()
{
    // One hook for the whole process; an empty function tests false in takeName and is skipped.
    static std::function<void(const QString &)> hook;
    return hook;
}

// Gives the finished copy its name. Without replacing, a file that appeared at the name
// while the copy was made stays and the copy fails.
bool takeName(int folder, const QByteArray &tmp, const QByteArray &name, const QString &path, Finish finish)
{
    if (const auto &hook = beforeCopyTakesItsName())
        hook(path);
    // Plain renameat puts the finished copy over whatever file or link is at the name in one step.
    if (finish == Finish::Replace)
        return ::renameat(folder, tmp.constData(), folder, name.constData()) == 0;
    // With RENAME_NOREPLACE the kernel fails with EEXIST if the name is taken at the moment of the
    // rename.
    if (::renameat2(folder, tmp.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS mean the flag itself is unsupported; any other error, EEXIST included, is a
    // real failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: a second link fails where anything is.
    if (::linkat(folder, tmp.constData(), folder, name.constData(), 0) != 0)
        return false;
    ::unlinkat(folder, tmp.constData(), 0);
    // Once the link succeeded the copy has its name; the result of unlinking the temporary is not
    // checked.
    return true;
}

void removeTemporary(int folder, const QByteArray &tmp)
{
    // Keeps the errno of the step that failed, so unlinkat's own error does not replace it for the
    // caller.
    const int saved = errno;
    ::unlinkat(folder, tmp.constData(), 0);
    errno = saved;
}

bool copyLink(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName,
              const QString &toPath, Finish finish)
{
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlinkat(fromFolder, fromName.constData(), target.data(), size_t(target.size()));
    // readlinkat does not add a terminator and cuts long targets short, so a result filling the
    // whole 4096-byte buffer counts as failure.
    if (n < 0 || n >= target.size())
        return false;
    target.truncate(n);
    QByteArray tmp;
    // Up to 101 random names are tried; only a name collision (EEXIST) moves on to the next one.
    for (int attempt = 0;; ++attempt) {
        tmp = temporaryName();
        if (::symlinkat(target.constData(), toFolder, tmp.constData()) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            return false;
    }
    if (!takeName(toFolder, tmp, toName, toPath, finish)) {
        removeTemporary(toFolder, tmp);
        return false;
    }
    return true;
}

bool copyRegular(int fromFolder, const QByteArray &fromName, const struct stat &src, int toFolder,
                 const QByteArray &toName, const QString &toPath, Finish finish)
{
    // O_NOFOLLOW makes the open fail if the source name became a link after the fstatat in
    // At::copyFile.
    const int in = ::openat(fromFolder, fromName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    QByteArray tmp;
    int out = -1;
    // Up to 100 random names; O_EXCL guarantees a new file, and mode 0600 keeps it private until
    // fchmod gives it the source's mode.
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        tmp = temporaryName();
        out = ::openat(toFolder, tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        // errno is saved across close so the caller sees why the temporary could not be created.
        const int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    bool ok = copyContent(in, out);
    // 07777 keeps the permission, setuid, setgid and sticky bits of the source and drops the type
    // bits.
    ok = ok && ::fchmod(out, src.st_mode & 07777) == 0;
    // futimens takes the access time first and the modification time second.
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    ok = ok && ::futimens(out, times) == 0;
    // On the disk before it takes the name, so a kill or a power cut never leaves a
    // copy that is there but empty.
    ok = ok && !FileFaults::check(FileFaults::Operation::Flush)
         && (DiskFile::FlushBatch::active() || ::fsync(out) == 0);
    // close always runs, and its own failure also fails the copy.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    // The Rename fault check sits after the data is written, so a test can fail just the final
    // step.
    if (ok && !FileFaults::check(FileFaults::Operation::Rename) && takeName(toFolder, tmp, toName, toPath, finish)) {
        DiskFile::flushFolderAt(toFolder); // the copy is whole and in place either way
        return true;
    }
    // Any failure after the temporary was created removes it again.
    removeTemporary(toFolder, tmp);
    return false;
}

// The place of a step that changes the disk; a refusal is told here.
bool placeOf(const QString &path, Beneath::Place *place)
{
    // An empty path fails as ENOENT without being resolved.
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    *place = Beneath::resolve(path);
    // A refusal is reported to the user here, so callers only see false.
    if (place->refusal()) {
        Beneath::tell(place->refusal());
        return false;
    }
    if (!place->ok()) {
        errno = place->error();
        return false;
    }
    return true;
}

} // namespace

Type typeAt(const QString &path)
{
    struct stat st;
    // A path that cannot be examined, or an empty one, gives None.
    return lstatOf(path, &st) ? typeOf(st) : Type::None;
}

bool isFolder(const QString &path)
{
    struct stat st;
    // Unlike typeAt this uses stat, so a link to a folder counts as a folder.
    return !path.isEmpty() && ::stat(fs(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(u'.');
}

QString parentOf(const QString &path)
{
    QString p = path;
    // Trailing slashes go first, keeping a lone "/": "a/b//" becomes "a/b", and the last slash
    // then gives "a"; "/x" gives "/" and "x" gives ".".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // join("/", "x") gives "/x", join("a", "x") gives "a/x".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isReadOnly(const QString &path)
{
    struct stat st;
    // A link is never read-only here, matching makeWritable's treatment of links.
    return lstatOf(path, &st) && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR);
}

bool makeWritable(const QString &path)
{
    Beneath::Place place;
    return placeOf(path, &place) && At::makeWritable(place.folder(), place.name());
}

bool allowsChanges(const QString &folder)
{
    struct stat st;
    // stat follows links, so the mode checked is that of the folder a link points to.
    if (::stat(fs(folder).constData(), &st) != 0)
        return true; // nothing there: the step itself fails
    if (st.st_mode & S_IWUSR)
        return true;
    errno = EACCES; // refused as the system would refuse it to anyone but the superuser
    return false;
}

bool copyFile(const QString &from, const QString &to, Finish finish)
{
    // The source is only read: as named.
    const int fromFolder = ::open(fs(parentOf(from)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fromFolder < 0)
        return false;
    Beneath::Place place;
    // The destination goes through Beneath, while the source name is the part after its last
    // slash, opened relative to fromFolder.
    const bool copied = placeOf(to, &place)
                        && At::copyFile(fromFolder, fs(from.mid(from.lastIndexOf(u'/') + 1)), place.folder(),
                                        place.name(), to, finish);
    // errno from the copy is saved around close so the caller sees why the copy failed.
    const int saved = errno;
    ::close(fromFolder);
    errno = saved;
    return copied;
}

bool isCopyTemporaryName(const QString &name)
{
    // Exact length first: the prefix plus six characters, e.g. ".orvane-copy-00000z"; upper-case
    // letters pass as well.
    if (name.size() != CopyTemporaryPrefix.size() + 6 || !name.startsWith(CopyTemporaryPrefix))
        return false;
    for (qsizetype i = CopyTemporaryPrefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

void setBeforeCopyTakesItsName(std::function<void(const QString &to)> hook)
{
    // Replaces any earlier hook; the next copy calls the new one.
    beforeCopyTakesItsName() = std::move(hook);
}

bool removeFile(const QString &path)
{
    // Each of these path steps resolves the path and hands the folder descriptor and name to the
    // matching At step.
    Beneath::Place place;
    return placeOf(path, &place) && At::removeFile(place.folder(), place.name());
}

bool makeFolder(const QString &path)
{
    Beneath::Place place;
    return placeOf(path, &place) && At::makeFolder(place.folder(), place.name());
}

bool removeFolder(const QString &path)
{
    Beneath::Place place;
    return placeOf(path, &place) && At::removeFolder(place.folder(), place.name());
}

bool renameEntry(const QString &from, const QString &to)
{
    Beneath::Place source, target;
    // Both ends are resolved separately, so a refusal on either stops the rename before anything
    // moves.
    return placeOf(from, &source) && placeOf(to, &target)
           && At::rename(source.folder(), source.name(), target.folder(), target.name());
}

bool createEmpty(const QString &path, QString *why)
{
    // Every failure returns false and, when why is given, fills it with a message.
    auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("パスが空です"));
    // The same checks as placeOf, but each failure also gets a text for why.
    const Beneath::Place place = Beneath::resolve(path);
    if (place.refusal()) {
        Beneath::tell(place.refusal());
        return fail(place.refusal().reason());
    }
    if (!place.ok())
        return fail(QString::fromLocal8Bit(std::strerror(place.error())));
    // The folder's owner write bit is checked by the program itself.
    if (!At::allowsChanges(place.folder()))
        return fail(QStringLiteral("フォルダーが読み取り専用です"));
    // The message for a simulated failure comes from whatever errno holds at that point.
    if (FileFaults::check(FileFaults::Operation::Write))
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // O_EXCL with O_NOFOLLOW fails when anything, even a dangling link, is at the name; 0666 is
    // narrowed by the process umask.
    const int fd = ::openat(place.folder(), place.name().constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return true;
}

namespace At {

Type typeAt(int folder, const QByteArray &name)
{
    struct stat st;
    // With AT_SYMLINK_NOFOLLOW a link reports as Link.
    if (name.isEmpty() || ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Type::None;
    return typeOf(st);
}

bool allowsChanges(int folder)
{
    struct stat st;
    // Unlike the path form, a folder that cannot be examined refuses changes.
    if (::fstat(folder, &st) != 0)
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    errno = EACCES; // refused as the system would refuse it to anyone but the superuser
    return false;
}

bool makeWritable(int folder, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // Nothing to change for a link or an entry already writable.
    if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR))
        return true;
    // Only the owner write bit is added; the other mode bits stay, e.g. 0444 becomes 0644.
    return ::fchmodat(folder, name.constData(), (st.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool removeFile(int folder, const QByteArray &name)
{
    struct stat st;
    // Only a regular file or link, and only a replaceable one, may be removed.
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) || !replaceable(st))
        return false;
    if (!allowsChanges(folder))
        return false;
    if (FileFaults::check(FileFaults::Operation::Delete))
        return false;
    return ::unlinkat(folder, name.constData(), 0) == 0;
}

bool makeFolder(int folder, const QByteArray &name)
{
    if (!allowsChanges(folder))
        return false;
    if (FileFaults::check(FileFaults::Operation::MakeFolder))
        return false;
    return ::mkdirat(folder, name.constData(), 0777) == 0;
}

bool removeFolder(int folder, const QByteArray &name)
{
    // unlinkat with AT_REMOVEDIR itself fails when the folder is not empty.
    if (typeAt(folder, name) != Type::Folder || !allowsChanges(folder))
        return false;
    if (FileFaults::check(FileFaults::Operation::Delete))
        return false;
    return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
}

bool rename(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName)
{
    // The source may be of any type but must exist; the target name must not be empty.
    if (typeAt(fromFolder, fromName) == Type::None || toName.isEmpty())
        return false;
    // Both folders must allow changes, since a move takes an entry out of one and adds it to the
    // other.
    if (!allowsChanges(fromFolder) || !allowsChanges(toFolder))
        return false;
    if (FileFaults::check(FileFaults::Operation::Rename))
        return false;
    bool renamed = ::renameat2(fromFolder, fromName.constData(), toFolder, toName.constData(), RENAME_NOREPLACE) == 0;
    if (!renamed) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the no-replace flag: check, then rename.
        if (typeAt(toFolder, toName) != Type::None)
            return false;
        renamed = ::renameat(fromFolder, fromName.constData(), toFolder, toName.constData()) == 0;
    }
    if (renamed)
        DiskFile::flushFolderAt(toFolder); // the new name survives a power cut
    return renamed;
}

bool copyFile(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName,
              const QString &toPath, Finish finish)
{
    struct stat src;
    // Only a regular file or link may be copied; folders and special entries fail.
    if (::fstatat(fromFolder, fromName.constData(), &src, AT_SYMLINK_NOFOLLOW) != 0
        || !(S_ISREG(src.st_mode) || S_ISLNK(src.st_mode)))
        return false;
    struct stat dst;
    // An entry at the destination blocks the copy with EEXIST under NoReplace, or when it is not a
    // file or link, or when it is read-only; copyOneAt retries after makeWritable for that last
    // case.
    if (::fstatat(toFolder, toName.constData(), &dst, AT_SYMLINK_NOFOLLOW) == 0
        && (finish == Finish::NoReplace || !(S_ISREG(dst.st_mode) || S_ISLNK(dst.st_mode)) || !replaceable(dst))) {
        errno = EEXIST;
        return false;
    }
    if (!allowsChanges(toFolder))
        return false;
    if (FileFaults::check(FileFaults::Operation::Copy))
        return false;
    // A link is made again as a link with the same target; a regular file is copied byte by byte.
    return S_ISLNK(src.st_mode) ? copyLink(fromFolder, fromName, toFolder, toName, toPath, finish)
                                : copyRegular(fromFolder, fromName, src, toFolder, toName, toPath, finish);
}

int openFolder(int folder, const QByteArray &name, bool readable)
{
    // O_NOFOLLOW with O_DIRECTORY makes the open fail for a link or anything that is not a folder,
    // giving -1.
    return ::openat(folder, name.constData(), (readable ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace At

} // namespace FsEntry
