#include "tree/treelisting.h"

#include "base/globals.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

QList<ListedNode> listTree(const QList<TreeLine> &nodes, const QString &baseDir)
{
    QList<ListedNode> out;
    out.reserve(nodes.size());
    PreorderKinds kinds(baseDir, MemoExtList);
    NodePaths::LevelFolders folders(QStringLiteral("\\"), NodePaths::childFolderPath);
    int index = 0;
    for (const TreeLine &line : nodes) {
        ListedNode n;
        n.index = index++;
        n.level = line.level;
        n.name = line.text;
        n.folderPath = folders.enter(line.level, line.text);
        n.kind = kinds.next(line.level, n.name, NodePaths::extOf(n.name));
        out.append(std::move(n));
    }
    return out;
}
