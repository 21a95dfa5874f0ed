// orvane-cli list TREE: one line per node, read the way the application reads a tree.

#include "app/cli/clicommands.h"
#include "base/diskfile.h"
#include "tree/treefile.h"
#include "tree/treelisting.h"

#include <QFileInfo>

#include <cstdio>

int cliList(const QStringList &args)
{
    if (args.size() != 1)
        return cliUsage("list");
    CliTree tree;
    if (!cliReadTree(args.at(0), &tree))
        return 1;
    // Index, level, kind, folder path and name, tab-separated; written in large blocks as
    // the walk goes, so that memory holds one folder path however deep the tree. The
    // folder's UTF-8 is made again only when the walk enters another folder.
    constexpr qsizetype kBlock = 1 << 16;
    QByteArray out;
    out.reserve(kBlock + 4096);
    QString folder;      // the folder last written (a copy of its own)
    QByteArray folder8;  // and its UTF-8
    forEachListed(tree.parsed.nodes, tree.folder, [&](const ListedNode &n) {
        if (QStringView(n.folderPath) != QStringView(folder)) {
            folder = QString(n.folderPath.constData(), n.folderPath.size());
            folder8 = cliField(folder).toUtf8();
        }
        out.append(QByteArray::number(n.index)).append('\t');
        out.append(QByteArray::number(n.level)).append('\t');
        out.append(QByteArray::number(n.kind)).append('\t');
        out.append(folder8).append('\t');
        out.append(cliField(n.name).toUtf8()).append('\n');
        if (out.size() >= kBlock) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.resize(0);
        }
    });
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    if (!tree.parsed.ok) {
        cliTreeError(tree);
        return 1;
    }
    return 0;
}
