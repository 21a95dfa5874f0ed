#pragma once
// A read tree as a flat listing: each node with its folder path and kind, in pre-order.

#include "tree/treefile.h"

#include <QList>
#include <QString>

#include <functional>

struct ListedNode {
    int index = 0;      // absolute (pre-order) index
    int level = 0;      // 0 for a root node
    int kind = 5;       // node kind
    QString folderPath; // stored "\" form
    QString name;
};

// Folder paths and kinds of the nodes below baseDir, classified with MemoExtList, one
// node at a time in order: the node's folder path is valid during the call only. A walk
// holds one path however deep the tree.
void forEachListed(const QList<TreeLine> &nodes, const QString &baseDir,
                   const std::function<void(const ListedNode &)> &fn);

// The same gathered into a list; the nodes of a folder share its path.
QList<ListedNode> listTree(const QList<TreeLine> &nodes, const QString &baseDir);
