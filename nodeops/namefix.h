#pragma once
// Renaming entries to their nodes' names: an entry a node stands for only ignoring
// letter case, or one under the Shift-JIS bytes of the node's name, takes the node's
// name. Folders come before what they hold (what is inside is found in the folder under
// its new name), nothing is ever renamed over an entry that is there, each rename is one
// atomic step, and a comment side file follows its file (when it cannot, the file takes
// its old name back). A rename that cannot be done is noted and the others go on.
// `orvane-cli fix-names` and the folder repair of the window both run this.

#include "nodeops/folderdiff.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace NameFix {

struct Step {
    int index = -1;     // the node
    QString folderPath; // the node's folder, stored "\" form
    QByteArray from;    // the entry's name on disk
    QString to;         // the node's name (with ".TMEM" for a side file)
    bool side = false;  // the comment side file of the node before
    bool done = false;
    QString error;      // why it was not done
};

// Every node of the tree, or only the child nodes of the node `childrenOf`.
inline constexpr int WholeTree = -2;

// The renames the resolved tree asks for, in tree order; `rename` false only lists them.
QList<Step> run(const QList<FolderDiff::NodeEntry> &entries, bool rename, int childrenOf = WholeTree);

// How many nodes the resolved tree finds only by letter case or by Shift-JIS bytes.
int count(const QList<FolderDiff::NodeEntry> &entries);

} // namespace NameFix
