#pragma once
// The tree compared with the disk, one folder at a time: the entries of a folder that
// no child node stands for. The folder-node repair adds nodes for them; the check command
// of orvane-cli lists them together with the nodes that have nothing on disk and those
// whose entry has another letter case or the Shift-JIS bytes of their name.

#include "tree/entrynames.h"
#include "tree/treefile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace FolderDiff {

struct Entry {
    QString name;
    bool folder = false;
};

// The entries of `fsFolder` (file-system order; hidden and system entries left out, as
// every listing of the utility library does) that no name in `childNames` stands for:
// neither exactly, nor as the one entry differing only in letter case, nor under its
// Shift-JIS bytes (EntryNames).
QList<Entry> entriesWithoutNode(const QString &fsFolder, const QSet<QString> &childNames);

// What the repair adds, in two passes: first every entry whose name has no "."
// (sub-folders and files), then every other file; comment side files (".TMEM") never.
// A sub-folder whose name has a "." is not added.
struct RepairPasses {
    QStringList first;
    QStringList second;
};
RepairPasses repairAdditions(const QList<Entry> &withoutNode);

// Every node of a read tree with the entry its name stands for, in tree order. The
// walk goes on inside a folder found under another letter case or the Shift-JIS bytes of
// its name, so what it holds is found before it is renamed.
struct NodeEntry {
    int index = 0;
    int level = 0;
    int parent = -1;    // the parent's index, -1 at the top
    QString folderPath; // stored "\" form
    QString name;
    EntryNames::How how = EntryNames::How::None;
    QByteArray disk;      // the entry's name in its folder
    QByteArray fsFolder;  // the folder it is in as it is on disk now ("/" at the end); empty when none
    bool present = false; // something is there (a link, followed, leads somewhere)
    bool folder = false;  // it is a folder: its children are looked for in it
};
QList<NodeEntry> resolveTree(const QList<TreeLine> &nodes, const QString &baseDir);

struct Mismatch {
    enum Kind {
        NoFile,   // a node with nothing behind it
        NoNode,   // an entry no node stands for
        Case,     // a node whose entry differs in letter case
        Encoding, // a node whose entry is under the Shift-JIS bytes of its name
    };
    Kind kind = NoFile;
    int index = -1;     // the node's absolute index (all but NoNode)
    QString folderPath; // stored "\" form
    QString name;       // the node's name; for NoNode the entry's (EntryNames::shownBytes)
    QByteArray disk;    // the entry's name on disk (all but NoFile)
};

// Every mismatch of a read tree below baseDir, in tree order: for each folder (the
// tree's folder first, then each folder node when the walk reaches it) the entries no
// node stands for, sorted by name, before the nodes inside it; a node with neither file
// nor folder, or whose entry has another case or encoding, where it is reached. Not
// reported: names beginning with ".", comment side files of nodes that have a file, and
// the tree file itself (treeFileName, in baseDir).
QList<Mismatch> compareTree(const QList<TreeLine> &nodes, const QString &baseDir, const QString &treeFileName);

} // namespace FolderDiff
