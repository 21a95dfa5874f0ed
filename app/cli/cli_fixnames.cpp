// orvane-cli fix-names TREE [--dry-run]: every entry that `check` reports as "case" or
// "encoding" takes its node's name, folders before what they hold, never over an entry
// that is there. One line per rename: "renamed FOLDERPATH DISKNAME NAME" ("would-rename"
// and nothing changed with --dry-run); a rename that cannot be done is named on stderr
// and the others go on.

#include "app/cli/clicommands.h"
#include "nodeops/folderdiff.h"
#include "nodeops/namefix.h"
#include "tree/entrynames.h"

#include <cstdio>

int cliFixNames(const QStringList &args)
{
    QString treeArg;
    bool dryRun = false;
    for (const QString &a : args) {
        if (a == u"--dry-run" && !dryRun)
            dryRun = true;
        else if (a.startsWith(u"--") || !treeArg.isEmpty())
            return cliUsage("fix-names");
        else
            treeArg = a;
    }
    if (treeArg.isEmpty())
        return cliUsage("fix-names");
    CliTree tree;
    if (!cliReadTree(treeArg, &tree))
        return 2;
    if (!tree.parsed.ok) {
        cliTreeError(tree);
        return 2;
    }
    const QList<NameFix::Step> steps =
        NameFix::run(FolderDiff::resolveTree(tree.parsed.nodes, tree.folder), !dryRun);
    bool left = false;
    for (const NameFix::Step &s : steps) {
        const QString disk = EntryNames::shownBytes(s.from);
        if (dryRun || s.done) {
            cliOut(QStringLiteral("%1\t%2\t%3\t%4")
                       .arg(dryRun ? QStringLiteral("would-rename") : QStringLiteral("renamed"),
                            cliField(s.folderPath), cliField(disk), cliField(s.to)));
        } else {
            left = true;
            cliErr(QStringLiteral("名前を変更できません: %1%2 -> %3 (%4)").arg(s.folderPath, disk, s.to, s.error));
        }
    }
    std::fflush(stdout);
    return left ? 1 : 0;
}
