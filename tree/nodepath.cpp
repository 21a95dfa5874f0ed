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

QString folderFsPath(const QString &baseDir, const QString &folderPath, QHash<QString, QString> *known)
{
    if (!folderPath.startsWith(u'\\') || !folderPath.endsWith(u'\\'))
        return {};
    QString path = baseDir + u'/';
    if (folderPath.size() == 1)
        return path;
    const QStringList parts = folderPath.mid(1, folderPath.size() - 2).split(u'\\');
    qsizetype i = 0;
    QString prefix = QStringLiteral("\\");
    if (known) {
        // Start below the longest folder path found before (each is kept with all above it).
        QString p = prefix;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            p += parts.at(k) + u'\\';
            const auto found = known->constFind(p);
            if (found == known->cend())
                break;
            path = *found;
            prefix = p;
            i = k + 1;
        }
    }
    for (; i < parts.size() && !path.isEmpty(); ++i) {
        // Only the first (a root node's) may be empty.
        path = parts.at(i).isEmpty() && i > 0 ? QString() : childFolderFsPath(path, parts.at(i));
        if (known) {
            prefix += parts.at(i) + u'\\';
            known->insert(prefix, path);
        }
    }
    return path;
}

namespace {

QString fullPathOf(const QString &baseDir, const QString &folderPath, const QString &name,
                   QHash<QString, QString> *knownFolders)
{
    // A root node with an empty text names BaseDir itself; below the top an empty name
    // names nothing (it would be its parent's folder).
    if (name.isEmpty())
        return folderPath == u"\\" ? baseDir : QString();
    return entryFsPath(folderFsPath(baseDir, folderPath, knownFolders), name);
}

} // namespace

QString fullPath(const QString &baseDir, const QString &folderPath, const QString &name)
{
    return fullPathOf(baseDir, folderPath, name, nullptr);
}

QString FullPaths::of(const QString &folderPath, const QString &name)
{
    return fullPathOf(m_baseDir, folderPath, name, &m_fsFolders);
}

LevelFolders::LevelFolders(const QString &top, QChar separator)
    : m_folder(top), m_ends{top.isEmpty() ? -1 : top.size()}, m_separator(separator)
{
}

const QString &LevelFolders::enter(int level, const QString &name)
{
    if (level == m_ends.size()) {
        // The first child of the node before: its folder is that node's, with its name.
        // Below an empty name under the top there is no folder (see fullPath).
        const qsizetype parent = m_ends.constLast();
        if (parent < 0 || !isSafeName(m_previousName) || (m_previousName.isEmpty() && level > 1)) {
            m_ends.append(-1);
        } else {
            m_folder.truncate(parent);
            // On disk the folder may differ from its node's name in letter case only.
            m_folder += m_separator == u'/' ? EntryNames::resolvedName(m_folder, m_previousName) : m_previousName;
            m_folder += m_separator;
            m_ends.append(m_folder.size());
        }
    } else {
        m_ends.resize(level + 1, -1); // up, beside, or (a jump) no folder below
    }
    m_previousName = name;
    const qsizetype end = m_ends.at(level);
    if (end < 0)
        return m_none;
    m_folder.truncate(end);
    return m_folder;
}

} // namespace NodePaths
