/*
 * Answers with stat and access: a path passes only if it has the expected type, the owner write
 * bit and a W_OK grant. A file also needs a writable folder; a missing file passes.
 */
#include "base/writeaccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace WriteAccess {

namespace {

bool writable(const QByteArray &path, bool wantFolder)
{
    struct stat st;
    // A missing path, or a file asked for as a folder, is not writable.
    if (::stat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode) != wantFolder)
        return false;
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.constData(), W_OK) == 0;
}

} // namespace

bool folder(const QString &path)
{
    return writable(QFile::encodeName(path), true);
}

bool file(const QString &path)
{
    const QFileInfo info(path);
    if (!folder(info.absolutePath()))
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0)
        return errno == ENOENT && !info.isSymLink(); // a dangling link is not made through
    return writable(encoded, false);
}

} // namespace WriteAccess
