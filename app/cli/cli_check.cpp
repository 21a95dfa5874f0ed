// orvane-cli check TREE: the tree file against the disk, read only. One line per
// mismatch in tree order: "no-file INDEX FOLDERPATH NAME" for a node with nothing
// behind it, "no-node FOLDERPATH NAME" for an entry no node stands for, "case INDEX
// FOLDERPATH NAME DISKNAME" for a node found only ignoring letter case, "encoding INDEX
// FOLDERPATH NAME DISKNAME" for one whose entry has the Shift-JIS bytes of its name
// (bytes that are not UTF-8 shown as \xHH).

#include "app/cli/clicommands.h"
#include "base/diskfile.h"
#include "nodeops/folderdiff.h"
#include "tree/entrynames.h"
#include "tree/treefile.h"

#include <QFileInfo>

#include <cstdio>

int cliCheck(const QStringList &args)
{
    if (args.size() != 1)
        return cliUsage("check");
    CliTree tree;
    if (!cliReadTree(args.at(0), &tree))
        return 2;
    if (!tree.parsed.ok) {
        cliTreeError(tree);
        return 2;
    }
    const QList<FolderDiff::Mismatch> found =
        FolderDiff::compareTree(tree.parsed.nodes, tree.folder, QFileInfo(tree.path).fileName());
    for (const FolderDiff::Mismatch &m : found) {
        switch (m.kind) {
        case FolderDiff::Mismatch::NoFile:
            cliOut(QStringLiteral("no-file\t%1\t%2\t%3").arg(m.index).arg(cliField(m.folderPath), cliField(m.name)));
            break;
        case FolderDiff::Mismatch::NoNode:
            cliOut(QStringLiteral("no-node\t%1\t%2").arg(cliField(m.folderPath), cliField(m.name)));
            break;
        case FolderDiff::Mismatch::Case:
        case FolderDiff::Mismatch::Encoding:
            cliOut(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                       .arg(m.kind == FolderDiff::Mismatch::Case ? QStringLiteral("case") : QStringLiteral("encoding"))
                       .arg(m.index)
                       .arg(cliField(m.folderPath), cliField(m.name), cliField(EntryNames::shownBytes(m.disk))));
            break;
        }
    }
    std::fflush(stdout);
    return found.isEmpty() ? 0 : 1;
}
