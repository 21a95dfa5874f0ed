#include "tree/treelisting.h"

#include "base/globals.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

#include <QStringList>

QList<ListedNode> listTree(const QList<TreeLine> &nodes, const QString &baseDir)
{
    QList<ListedNode> out;
    out.reserve(nodes.size());
    PreorderKinds kinds(baseDir, MemoExtList);
    // The folder path of each level down to the node in hand, built one step at a time
    // and shared by all the nodes of a folder.
    QStringList folderAtLevel{QStringLiteral("\\")};
    QString previousName;
    int index = 0;
    for (const TreeLine &line : nodes) {
        if (line.level < folderAtLevel.size())
            folderAtLevel.resize(line.level + 1);
        else if (line.level == folderAtLevel.size())
            folderAtLevel.append(NodePaths::childFolderPath(folderAtLevel.constLast(), previousName));
        else
            folderAtLevel.resize(line.level + 1); // a jump of levels: no path below
        ListedNode n;
        n.index = index++;
        n.level = line.level;
        n.name = line.text;
        n.folderPath = folderAtLevel.at(line.level);
        n.kind = kinds.next(line.level, n.name, NodePaths::extOf(n.name));
        out.append(std::move(n));
        previousName = line.text;
    }
    return out;
}
