#pragma once
// Where a node lives on disk. A node's folder path is stored in the "\" form
// ("\" for a root node, "\A\B\" below A and B); its full path is BaseDir + folder
// path + name, with "\" turned into "/" only where the path meets the file system.
// Every name of a file-system path made here is the entry the node's name stands for
// (EntryNames::resolvedName): a name that is not in its folder exactly but differs from
// one entry only in letter case is that entry's name on disk.

#include <QHash>
#include <QString>
#include <QList>
#include <QStringList>

namespace NodePaths {

// "\" followed by each ancestor's name and "\", root first; "" when an ancestor's name
// is not safe (isSafeName): a node below a node without a path has no path either.
QString folderPath(const QStringList &ancestorsFromRoot);

// The folder path of a node's children, from the node's own folder path and name; ""
// when the node has no path or its name is not safe.
QString childFolderPath(const QString &folderPath, const QString &name);

// The characters after the last "." of a name, upper case; empty without a ".".
QString extOf(const QString &name);

// A name that stays inside its parent folder: not "." or "..", and no "/", "\" or NUL.
// The empty name passes here; where it has a path is fullPath's rule.
bool isSafeName(const QString &name);

// The file-system path of a node ("/" separators), or an empty string when the folder
// path or the name would lead outside BaseDir. An empty name has a path only at the top:
// a root node with an empty text names BaseDir itself (a blank line of the tree file),
// and its children live in BaseDir. Below the top an empty name would name its parent's
// folder, so such a node has no path, and neither has anything below it.
QString fullPath(const QString &baseDir, const QString &folderPath, const QString &name);

// fullPath for many nodes of one tree: each folder is looked up on disk once, for all the
// nodes in it and below it (a folder path's names are found one by one, each a look-up).
class FullPaths {
public:
    explicit FullPaths(const QString &baseDir) : m_baseDir(baseDir) {}
    QString of(const QString &folderPath, const QString &name);

private:
    QString m_baseDir;
    QHash<QString, QString> m_fsFolders; // folder path -> folderFsPath, for every folder met
};

// The folder path in file-system form below BaseDir, ending in "/" ("" when it would
// leave BaseDir). `known`: folder paths found before, with their file-system form; the
// folders above this one found now are added to it.
QString folderFsPath(const QString &baseDir, const QString &folderPath, QHash<QString, QString> *known = nullptr);

// One step down: the file-system folder of a node's children, given the node's own
// file-system folder (as folderFsPath gives it) and its name; "" when unsafe.
QString childFolderFsPath(const QString &fsFolder, const QString &name);

// A node's file-system path from its file-system folder and its name; "" when unsafe or
// empty (the root node's empty name is fullPath's alone).
QString entryFsPath(const QString &fsFolder, const QString &name);

// The folder of each level down to the node in hand of a pre-order walk (a node, then
// its children), built one name at a time in one string: going down appends the parent's
// name and a separator, going up cuts the string back. So a walk holds one path however
// deep the tree, and the nodes of a folder share its path. In the "\" form (from "\"
// with '\\') or in file-system form (from folderFsPath(baseDir, "\") with '/'); a
// folder below a name childFolderPath would refuse has no path (""). In file-system form
// a folder goes under the name of its entry on disk, as childFolderFsPath finds it.
class LevelFolders {
public:
    LevelFolders(const QString &top, QChar separator);
    // The folder of the next node of the walk, at `level` (0 for a root node); "" below
    // a jump of levels. Valid until the next call.
    const QString &enter(int level, const QString &name);

private:
    QString m_folder;             // the folder of the node in hand
    QList<qsizetype> m_ends;      // per level down to it: its folder's length in m_folder, -1 for none
    QString m_previousName;
    QChar m_separator;
    const QString m_none;
};

} // namespace NodePaths
