#include "tree/nodepath.h"

#include "tree/entrynames.h"

namespace NodePaths {

QString folderPath(const QStringList &ancestorsFromRoot)
{
    QString path(u'\\');
    for (const QString &name : ancestorsFromRoot)
        path = childFolderPath(path, name);
    return path;
}

QString childFolderPath(const QString &folderPath, const QString &name)
{
    // "a\b" would read back as two folders, "a" and "b". An empty name has a folder only
    // at the top, where it names BaseDir.
    if (folderPath.isEmpty() || !isSafeName(name) || (name.isEmpty() && folderPath != u"\\"))
        return {};
    return folderPath + name + u'\\';
}

QString extOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot + 1).toUpper();
}

bool isSafeName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            return false;
    return true;
}

QString childFolderFsPath(const QString &fsFolder, const QString &name)
{
    if (fsFolder.isEmpty() || !isSafeName(name))
        return {};
    return fsFolder + EntryNames::resolvedName(fsFolder, name) + u'/';
}

QString entryFsPath(const QString &fsFolder, const QString &name)
{
    // The one empty name with a path, a root node's, is fullPath's: here the level is not known.
    if (fsFolder.isEmpty() || name.isEmpty() || !isSafeName(name))
        return {};
    return fsFolder + EntryNames::resolvedName(fsFolder, name);
}

QString folderFsPath(const QString &baseDir, const QString &folderPath)
{
    if (!folderPath.startsWith(u'\\') || !folderPath.endsWith(u'\\'))
        return {};
    QString path = baseDir + u'/';
    if (folderPath.size() == 1)
        return path;
    const QStringList parts = folderPath.mid(1, folderPath.size() - 2).split(u'\\');
    for (qsizetype i = 0; i < parts.size() && !path.isEmpty(); ++i) {
        // Only the first (a root node's) may be empty.
        path = parts.at(i).isEmpty() && i > 0 ? QString() : childFolderFsPath(path, parts.at(i));
    }
    return path;
}

QString fullPath(const QString &baseDir, const QString &folderPath, const QString &name)
{
    // A root node with an empty text names BaseDir itself; below the top an empty name
    // names nothing (it would be its parent's folder).
    if (name.isEmpty())
        return folderPath == u"\\" ? baseDir : QString();
    return entryFsPath(folderFsPath(baseDir, folderPath), name);
}

LevelFolders::LevelFolders(const QString &top, Step step) : m_folders{top}, m_step(step) {}

const QString &LevelFolders::enter(int level, const QString &name)
{
    // Below an empty name under the top there is no folder (see fullPath).
    if (level == m_folders.size())
        m_folders.append(m_previousName.isEmpty() && level > 1 ? QString()
                                                               : m_step(m_folders.constLast(), m_previousName));
    else
        m_folders.resize(level + 1); // up, beside, or (a jump) empty folders below
    m_previousName = name;
    return m_folders.at(level);
}

} // namespace NodePaths
