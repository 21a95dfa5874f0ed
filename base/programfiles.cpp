/*
 * Decides where the program's files live. They sit beside the executable when that folder can be
 * written (portable), and otherwise in per-user config and data folders, unless forceHome
 * overrides the choice. Every path function asks home() afresh, so the answer follows forceHome
 * and any change in write access between calls. In user mode, reading prefers the user's copy and
 * falls back to the shipped one. Writing first copies the shipped file over, so the user's copy
 * starts from it.
 */
#include "base/programfiles.h"

#include "base/globals.h"
#include "base/writeaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>


namespace ProgramFiles {

namespace {

// When set, home() returns it without testing write access; forceHome(std::nullopt) goes back to
// testing.
std::optional<Home> forcedHome;

const QString kOwnFolder = QStringLiteral("orvane");

QString join(const QString &folder, const QString &relative)
{
    // An empty relative path names the folder itself: join("/a", "") gives "/a", not "/a/".
    return relative.isEmpty() ? folder : folder + u'/' + relative;
}

QString userPath(const QString &relative)
{
    return join(configFolder(), relative);
}

} // namespace

Home home()
{
    if (forcedHome)
        return *forcedHome;
    return WriteAccess::folder(ExeDir) ? Home::Portable : Home::User;
}

void forceHome(std::optional<Home> forced)
{
    forcedHome = forced;
}

QString readPath(const QString &relative)
{
    if (home() == Home::User) {
        const QString mine = userPath(relative);
        if (QFileInfo::exists(mine))
            return mine;
    }
    return shippedPath(relative);
}

QString writePath(const QString &relative)
{
    if (home() == Home::Portable)
        return shippedPath(relative);
    const QString mine = userPath(relative);
    QDir().mkpath(QFileInfo(mine).absolutePath());
    const QString shipped = shippedPath(relative);
    // Copies only when the user has no copy yet and the shipped one is a regular file. When the
    // copy fails, the path is still returned and names no file.
    if (!QFileInfo::exists(mine) && QFileInfo(shipped).isFile() && QFile::copy(shipped, mine)) {
        // The shipped copy may be read-only; the user's copy is the user's to change.
        QFile::setPermissions(mine, QFile::permissions(mine) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return mine;
}

QString ownPath(const QString &relative)
{
    return home() == Home::Portable ? shippedPath(relative) : userPath(relative);
}

QStringList readFolders(const QString &relativeDir)
{
    QStringList folders;
    // The user's folder comes first, so a search in list order finds the user's files before the
    // shipped ones.
    if (home() == Home::User && QFileInfo(userPath(relativeDir)).isDir())
        folders.append(userPath(relativeDir));
    if (QFileInfo(shippedPath(relativeDir)).isDir())
        folders.append(shippedPath(relativeDir));
    return folders;
}

QString shippedPath(const QString &relative)
{
    return join(ExeDir, relative);
}

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kOwnFolder;
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + kOwnFolder;
}

QString shippedReadMeTree()
{
    return shippedPath(QStringLiteral("ReadMe.Orvan"));
}

QString readMeTree()
{
    if (home() == Home::Portable)
        return shippedReadMeTree();
    return dataFolder() + QStringLiteral("/ReadMe/ReadMe.Orvan");
}

QString defaultTree()
{
    const QString name = ProgName + QStringLiteral(".Orvan");
    if (home() == Home::Portable)
        return shippedPath(name);
    QDir().mkpath(dataFolder()); // so that the tree can be created there
    return dataFolder() + u'/' + name;
}

} // namespace ProgramFiles
