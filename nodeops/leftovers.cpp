#include "nodeops/leftovers.h"

#include "base/diskfile.h"
#include "nodeops/fsentry.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Leftovers {

namespace {

// A write in progress changes its file at every piece it writes; an hour without a change
// is a write that ended without taking its name.
constexpr qint64 QuietSeconds = 3600;

QDateTime &nowForTests()
{
    static QDateTime now;
    return now;
}

bool ours(const QString &folder, const QString &name, qint64 now)
{
    QString target;
    const bool write = DiskFile::isTemporaryName(name, &target);
    const bool copy = !write && FsEntry::isCopyTemporaryName(name);
    if (!write && !copy)
        return false;
    struct stat st;
    if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &st) != 0)
        return false;
    if (!(S_ISREG(st.st_mode) || (copy && S_ISLNK(st.st_mode))) || st.st_uid != ::geteuid())
        return false;
    // The change time, which no one can set back: a copy carries its source's modification time.
    if (now - qint64(st.st_ctim.tv_sec) < QuietSeconds)
        return false;
    if (write) {
        struct stat beside;
        if (::lstat(QFile::encodeName(folder + u'/' + target).constData(), &beside) != 0 || S_ISDIR(beside.st_mode))
            return false;
    }
    return true;
}

} // namespace

QStringList removeIn(const QString &folder)
{
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    const QString dir = folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return removed;
    const qint64 now = (nowForTests().isValid() ? nowForTests() : QDateTime::currentDateTime()).toSecsSinceEpoch();
    QStringList found;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] != '.')
            continue; // every name of ours is hidden
        const QString name = QFile::decodeName(e->d_name);
        if (ours(dir, name, now))
            found.append(FsEntry::join(dir, name));
    }
    ::closedir(d);
    for (const QString &path : found)
        if (FsEntry::removeFile(path))
            removed.append(path);
    return removed;
}

void setNowForTests(const QDateTime &now)
{
    nowForTests() = now;
}

} // namespace Leftovers
