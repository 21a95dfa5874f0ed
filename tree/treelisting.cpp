/*
 * Walks the nodes of a read tree in order and gives each its kind from preorderKindsOf and its
 * folder path from a LevelFolders tracker. One ListedNode is reused for every call. listTree
 * collects the walk into a list.
 */
#include "tree/treelisting.h"

#include "base/globals.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

void forEachListed(const QList<TreeLine> &nodes, const QString &baseDir,
                   const std::function<void(const ListedNode &)> &fn)
{
    const QList<int> kinds = preorderKindsOf(nodes, baseDir, MemoExtList);
    NodePaths::LevelFolders folders(QStringLiteral("\\"), u'\\');
    ListedNode n;
    for (const TreeLine &line : nodes) {
        n.level = line.level;
        n.name = line.text;
        n.folderPath = folders.enter(line.level, line.text);
        // The kinds list follows the nodes' order, so the running index picks this node's kind.
        n.kind = kinds.at(n.index);
        fn(n);
        n.folderPath = QString(); // the walk's one path is changed next, not copied
        ++n.index;
    }
}

QList<ListedNode> listTree(const QList<TreeLine> &nodes, const QString &baseDir)
{
    QList<ListedNode> out;
    out.reserve(nodes.size());
    forEachListed(nodes, baseDir, [&out](const ListedNode &n) {
        // The append copies the path out of the walk's one string before that string is cleared.
        out.append(n);
        // Beside the node before, in the same folder: the same path, shared.
        if (out.size() > 1 && out.at(out.size() - 2).folderPath == n.folderPath)
            out.last().folderPath = out.at(out.size() - 2).folderPath;
    });
    return out;
}
