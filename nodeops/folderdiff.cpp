/*
 * Matches the nodes of a read tree with the entries on disk and reports where they differ.
 * resolveTree walks the tree lines once, keeping for each level the on-disk folder its nodes are
 * in and an EntryNames lookup built on first use; through it each node is found by exact name,
 * letter case or Shift-JIS bytes. compareTree builds on that result: for each folder it collects
 * the disk names that its child nodes and their ".TMEM" side files claim. It then reports each
 * folder's other entries as NoNode, before the nodes inside that folder. entriesWithoutNode and
 * repairAdditions serve the repair: the first finds the unclaimed entries of one folder, and the
 * second splits them into the two passes.
 */
#include "nodeops/folderdiff.h"

#include "nodeops/dirsearch.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FolderDiff {

QList<Entry> entriesWithoutNode(const QString &fsFolder, const QSet<QString> &childNames)
{
    const QByteArray folderBytes = QFile::encodeName(fsFolder);
    EntryNames::Folder folder(folderBytes);
    QSet<QByteArray> taken;
    // Each child name claims at most the one entry EntryNames finds for it; keeping the disk bytes
    // lets a name found under another case or encoding hide that entry too.
    for (const QString &name : childNames)
        if (const EntryNames::Found f = folder.find(name, true); f.how != EntryNames::How::None)
            taken.insert(f.disk);
    QList<Entry> out;
    // "*.*" matches every name, so all entries the search returns are checked, folders included.
    const DirSearch::Result found = DirSearch::search(fsFolder, QStringLiteral("*.*"), DirSearch::Want::FilesAndFolders);
    for (const DirSearch::Entry &e : found.entries)
        if (!taken.contains(e.bytes))
            out.append({e.name, e.folder});
    return out;
}

RepairPasses repairAdditions(const QList<Entry> &withoutNode)
{
    RepairPasses passes;
    for (const Entry &e : withoutNode) {
        // Example: "notes" goes to the first pass whether it is a file or a folder; the file
        // "a.txt" goes to the second; "a.TMEM" and a folder "b.d" go nowhere.
        if (!e.name.contains(u'.'))
            passes.first.append(e.name);
        else if (!e.folder && NodePaths::extOf(e.name) != u"TMEM")
            passes.second.append(e.name);
    }
    return passes;
}

QList<NodeEntry> resolveTree(const QList<TreeLine> &nodes, const QString &baseDir)
{
    QList<NodeEntry> out;
    out.reserve(nodes.size());
    // Per level: the folder its nodes are in (empty: none), looked into by EntryNames.
    struct Level {
        QByteArray fsFolder;
        std::shared_ptr<EntryNames::Folder> lookup;
    };
    // levels[k] is the folder that holds the nodes at level k; it starts with baseDir for level 0.
    // parentAt[k] is the index of the node that opened level k.
    std::vector<Level> levels{{QFile::encodeName(baseDir) + '/', {}}};
    NodePaths::LevelFolders folderPaths(QStringLiteral("\\"), u'\\');
    QList<int> parentAt{-1};
    int index = 0;
    for (const TreeLine &line : nodes) {
        NodeEntry n;
        n.index = index++;
        n.level = line.level;
        n.name = line.text;
        n.folderPath = folderPaths.enter(line.level, line.text);
        if (line.level < int(levels.size())) {
            // Truncating drops the levels of finished deeper subtrees, with their lookups.
            levels.resize(line.level + 1);
            parentAt.resize(line.level + 1);
            n.parent = parentAt.at(line.level);
            Level &at = levels.back();
            n.fsFolder = at.fsFolder;
            // An empty fsFolder means the parent is not a folder or has no entry, so nothing below
            // it can be found.
            if (at.fsFolder.isEmpty() || !NodePaths::isSafeName(n.name) || (n.name.isEmpty() && n.level > 0)) {
                // no entry
            } else if (n.name.isEmpty()) {
                n.how = EntryNames::How::Exact; // a root node without a name is the tree's folder
                n.present = n.folder = true;
            } else {
                if (!at.lookup)
                    at.lookup = std::make_shared<EntryNames::Folder>(at.fsFolder);
                const EntryNames::Found f = at.lookup->find(n.name, true);
                n.how = f.how;
                n.disk = f.disk;
                n.folder = f.folder;
                struct stat st;
                // stat follows links, so a link that leads nowhere counts as not present.
                n.present = f.how != EntryNames::How::None && ::stat((at.fsFolder + f.disk).constData(), &st) == 0;
            }
        } else {
            n.parent = -1; // a jump of levels: no folder leads there
        }
        const QByteArray children = !n.folder ? QByteArray()
                                    : n.name.isEmpty() ? n.fsFolder
                                                       : n.fsFolder + n.disk + '/';
        // Example: with levels [base/], a level-0 folder node found as "a" makes levels [base/,
        // base/a/] and parentAt [-1, its index]. A file pushes an empty folder, so its children
        // get no entry. After a jump, levels stays shorter and deeper descendants get parent -1
        // too.
        levels.resize(qMin(int(levels.size()), n.level + 1));
        if (int(levels.size()) == n.level + 1) {
            levels.push_back({children, {}});
            parentAt.resize(n.level + 1);
            parentAt.append(n.index);
        }
        out.append(std::move(n));
    }
    return out;
}

namespace {

// One folder of the walk: its stored path, its file-system path and the entries its
// child nodes stand for.
struct FolderScan {
    QString folderPath;
    QByteArray fsFolder;
    QSet<QByteArray> taken;
    std::shared_ptr<EntryNames::Folder> lookup; // for side files, made on the first
};

void reportFolder(const FolderScan &f, const QByteArray &skipName, QList<Mismatch> &out)
{
    if (f.fsFolder.isEmpty())
        return;
    const int fd = ::open(f.fsFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const DirSearch::Result found = DirSearch::search(fd, QStringLiteral("*.*"), DirSearch::Want::FilesAndFolders);
    ::close(fd);
    QList<Mismatch> here;
    for (const DirSearch::Entry &e : found.entries)
        if (!f.taken.contains(e.bytes) && e.bytes != skipName)
            here.append({Mismatch::NoNode, -1, f.folderPath, EntryNames::shownBytes(e.bytes), e.bytes});
    // Sorting by the shown name makes the output independent of file-system order.
    std::sort(here.begin(), here.end(), [](const Mismatch &a, const Mismatch &b) { return a.name < b.name; });
    out += here;
}

} // namespace

QList<Mismatch> compareTree(const QList<TreeLine> &nodes, const QString &baseDir, const QString &treeFileName)
{
    const QList<NodeEntry> entries = resolveTree(nodes, baseDir);
    // The folders: the tree's folder (-1) and every folder node.
    QHash<int, FolderScan> folders;
    folders.insert(-1, {QStringLiteral("\\"), QFile::encodeName(baseDir) + '/', {}, {}});
    for (const NodeEntry &n : entries) {
        // The node's own scan is inserted before its parent is looked up, because inserting into
        // the QHash can invalidate the iterator used below.
        if (n.folder)
            folders.insert(n.index, {n.folderPath + n.name + u'\\',
                                     n.name.isEmpty() ? n.fsFolder : n.fsFolder + n.disk + '/', {}, {}});
        const auto parent = folders.find(n.parent);
        // The parent is missing when it is not a folder node; How::None means the node claims no
        // entry.
        if (parent == folders.end() || n.how == EntryNames::How::None)
            continue;
        parent->taken.insert(n.disk);
        if (n.present && !n.folder) {
            // Its comment side file, under whichever name it is there.
            parent->taken.insert(n.disk + ".TMEM");
            parent->taken.insert(QFile::encodeName(n.name) + ".TMEM");
            if (!parent->lookup)
                parent->lookup = std::make_shared<EntryNames::Folder>(parent->fsFolder);
            if (const EntryNames::Found side = parent->lookup->find(n.name + QStringLiteral(".TMEM"), true);
                side.how != EntryNames::How::None)
                parent->taken.insert(side.disk);
        }
    }

    QList<Mismatch> out;
    // The tree file lives in baseDir, so it is skipped only there.
    reportFolder(folders.value(-1), QFile::encodeName(treeFileName), out);
    for (const NodeEntry &n : entries) {
        // A node with an unsafe name or under a level jump has How::None and present false, so it
        // is reported as NoFile.
        if (!n.present)
            out.append({Mismatch::NoFile, n.index, n.folderPath, n.name, {}});
        else if (n.how == EntryNames::How::Case)
            out.append({Mismatch::Case, n.index, n.folderPath, n.name, n.disk});
        else if (n.how == EntryNames::How::Encoding)
            out.append({Mismatch::Encoding, n.index, n.folderPath, n.name, n.disk});
        // The folder's unclaimed entries follow its own line and come before its children, which
        // appear later in entries.
        if (n.folder && n.present)
            reportFolder(folders.value(n.index), {}, out);
    }
    return out;
}

} // namespace FolderDiff
