#include "nodeops/nodetrash.h"

#include "base/beneath.h"
#include "base/uniquefd.h"
#include "nodeops/fsentry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The freedesktop trash, written here rather than taken from QFile::moveToTrash: where
// the trash folder cannot be made, that one moves the file into "files" below the
// current folder instead of failing, and it follows links to the trash's folders.
namespace NodeTrash {

namespace {

QString &topForTests()
{
    static QString top;
    return top;
}

QByteArray fs(const QString &path)
{
    return QFile::encodeName(path);
}

// A folder of a trash in `parent`: a real folder, not a link, owned by the user, made
// when missing; with `privateOnly` also of mode 700. -1 when it is not such a folder.
int trashFolder(int parent, const QByteArray &name, bool privateOnly)
{
    if (parent < 0)
        return -1;
    ::mkdirat(parent, name.constData(), 0700); // there already: checked below all the same
    const int fd = ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (privateOnly && (st.st_mode & 07777) != 0700)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Trash {
    UniqueFd files;
    UniqueFd info;
};

// The "files" and "info" folders of a trash, on the entry's device.
bool openParts(int trash, dev_t device, Trash *out)
{
    out->files.reset(trashFolder(trash, "files", false));
    out->info.reset(trashFolder(trash, "info", false));
    struct stat st;
    return out->files.get() >= 0 && out->info.get() >= 0 && ::fstat(out->files.get(), &st) == 0
           && st.st_dev == device;
}

// The device the path is on, or would be on once made: that of its nearest existing folder.
bool deviceOfNearest(QString path, dev_t *device)
{
    while (!path.isEmpty()) {
        struct stat st;
        if (::lstat(fs(path).constData(), &st) == 0) {
            *device = st.st_dev;
            return true;
        }
        const QString parent = FsEntry::parentOf(path);
        if (parent == path)
            break;
        path = parent;
    }
    return false;
}

// The per-user trash at the top of a file system: ".Trash/$uid" below a shared,
// sticky ".Trash", else ".Trash-$uid".
bool openTopTrash(const QString &top, dev_t device, Trash *out)
{
    const UniqueFd topFd(::open(fs(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (topFd.get() < 0)
        return false;
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    const UniqueFd shared(::openat(topFd.get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (shared.get() >= 0 && ::fstat(shared.get(), &st) == 0 && (st.st_mode & S_ISVTX)) {
        const UniqueFd own(trashFolder(shared.get(), uid, true));
        if (own.get() >= 0 && openParts(own.get(), device, out))
            return true;
    }
    const UniqueFd own(trashFolder(topFd.get(), ".Trash-" + uid, true));
    return own.get() >= 0 && openParts(own.get(), device, out);
}

// The trash for an entry on `device`: the home trash for the home's own file system,
// else the per-user trash at the top of the entry's file system.
bool openTrash(const QString &path, dev_t device, Trash *out)
{
    if (!topForTests().isEmpty())
        return openTopTrash(topForTests(), device, out);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    dev_t homeDevice;
    if (deviceOfNearest(home, &homeDevice) && homeDevice == device) {
        // The user's own folders, as the user has them (links included).
        if (!QDir().mkpath(home))
            return false;
        const UniqueFd trash(::open(fs(home).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return openParts(trash.get(), device, out);
    }
    const QString top = QStorageInfo(FsEntry::parentOf(path)).rootPath();
    return !top.isEmpty() && openTopTrash(top, device, out);
}

QString isoNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

// An empty folder (hidden entries count).
bool emptyFolder(int parent, const QByteArray &name)
{
    const int fd = FsEntry::At::openFolder(parent, name, true);
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool empty = true;
    while (const dirent *d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

bool writeInfo(int info, const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::openat(info, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (::close(fd) != 0 || !written) {
        ::unlinkat(info, name.constData(), 0);
        return false;
    }
    return true;
}

} // namespace

Outcome moveToTrash(const QString &path)
{
    const Beneath::Place place = Beneath::resolve(path);
    if (place.refusal()) {
        Beneath::tell(place.refusal());
        return Outcome::Refused;
    }
    if (!place.ok())
        return Outcome::NoTrash;
    const FsEntry::Type type = FsEntry::At::typeAt(place.folder(), place.name());
    if (type == FsEntry::Type::None || type == FsEntry::Type::Special)
        return Outcome::NoTrash;
    if (!FsEntry::At::allowsChanges(place.folder()))
        return Outcome::NoTrash;
    if (type == FsEntry::Type::Folder && !emptyFolder(place.folder(), place.name()))
        return Outcome::NoTrash;
    struct stat st;
    if (::fstatat(place.folder(), place.name().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Outcome::NoTrash;
    const QString absolute = QFileInfo(place.path()).absoluteFilePath();
    Trash trash;
    if (!openTrash(absolute, st.st_dev, &trash))
        return Outcome::NoTrash;

    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate="
                            + isoNow().toLatin1() + "\n";
    const QByteArray name = place.name();
    for (int n = 1; n < 10000; ++n) {
        const QByteArray candidate = n == 1 ? name : name + '.' + QByteArray::number(n);
        // Taken by anything at all, a link that leads nowhere included.
        if (::fstatat(trash.files.get(), candidate.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        const QByteArray infoName = candidate + ".trashinfo";
        if (!writeInfo(trash.info.get(), infoName, info)) {
            if (errno == EEXIST)
                continue;
            return Outcome::NoTrash;
        }
        if (FsEntry::At::rename(place.folder(), place.name(), trash.files.get(), candidate))
            return Outcome::Trashed;
        const int why = errno;
        ::unlinkat(trash.info.get(), infoName.constData(), 0);
        if (why != EEXIST)
            return Outcome::NoTrash;
        // Taken meanwhile: never over it, and never deleted for good for it.
    }
    return Outcome::NoTrash;
}

void setTopFolderForTests(const QString &top)
{
    topForTests() = top;
}

} // namespace NodeTrash
