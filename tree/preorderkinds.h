#pragma once
// The kinds of a tree's nodes taken in pre-order (a node, then its children), as
// NodeKindOf decides them, with the folder of each level kept open: each node costs one
// lookup of its own name, never a walk of its whole path. Opening a large tree runs this
// for every node. A name not found exactly is looked for ignoring letter case
// (EntryNames), each folder listed once at most.

#include "tree/entrynames.h"
#include "tree/nodekind.h"
#include "tree/treefile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PreorderKinds {
public:
    // baseDir: the tree's folder in file-system form; memoExts as NodeKindOf takes them.
    PreorderKinds(const QString &baseDir, const QStringList &memoExts);
    ~PreorderKinds();
    PreorderKinds(const PreorderKinds &) = delete;
    PreorderKinds &operator=(const PreorderKinds &) = delete;

    // The kind of the next node in pre-order: level 0 for a root node, at most one
    // deeper than the node before. A node below a name that is not safe, or below
    // anything that is not a folder, is unknown.
    int next(int level, const QString &name, const QString &upperExt);

    // How many of the nodes so far were found only ignoring letter case, or have their
    // entry under the Shift-JIS bytes of their names (which leaves them unknown): the
    // entries `orvane-cli fix-names` and the folder repair rename. Counted only where
    // folders are kept open.
    int misnamed() const { return m_misnamed; }

private:
    int openChildFolder(int parentLevel);
    int kindByPath(int level, const QString &name, const QString &upperExt) const;
    void closeBelow(int level);

    QString m_baseDir;
    QStringList m_memoExts;
    std::vector<int> m_folders; // per level: an open folder, or one of the markers
    QStringList m_names;        // per level: the latest node's name
    QList<QByteArray> m_disk;   // per level: the name of its entry on disk
    std::vector<std::unique_ptr<EntryNames::Folder>> m_lookups; // per level, made on a miss
    int m_misnamed = 0;
};

// The kind of every node of a read tree, in its order; a tree of splitAt nodes or more
// on two threads, each walking half of it. *misnamed, when given, gets the sum of
// PreorderKinds::misnamed over the walks.
QList<int> preorderKindsOf(const QList<TreeLine> &nodes, const QString &baseDir, const QStringList &memoExts,
                           qsizetype splitAt = 20000, int *misnamed = nullptr);
