// The tree against the disk: what the folder repair adds, and the mismatches the check
// command lists.

#include "nodeops/folderdiff.h"
#include "support/testdir.h"
#include "tree/treefile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <dirent.h>

namespace {

// Keeps the entries in the order they came, so comparing the result with a list checks the order
// as well as the names. The repair rows below compare sets instead.
QStringList names(const QList<FolderDiff::Entry> &entries)
{
    QStringList out;
    for (const FolderDiff::Entry &e : entries)
        out.append(e.name);
    return out;
}

// Each row builds F with its folders and files, passes the names of the child nodes already
// present, and checks both passes of repairAdditions. Folders and names without an extension come
// in the first pass, names with an extension in the second. A TMEM side file is never added on its
// own. A node counts for an entry that differs only in letter case, full-width letters included,
// unless an exact match exists. Hidden entries, dotted folder names and files inside sub-folders
// are not added.
TEST(FolderRepair, AddsInTwoPassesAndSkipsWhatItMust)
{
    // The folders and files are relative to F. children is what the tree already holds, and first
    // and second are what each pass should add.
    struct Row {
        const char *what;
        QStringList folders;  // below the folder
        QStringList files;
        QSet<QString> children; // child nodes already there
        QStringList first;    // expected, as sets (file-system order is not fixed)
        QStringList second;
    };
    // In the letter-case row, docs stands for DOCS and a.txt for A.TXT. Pic.JPG.tmem, with no
    // Pic.JPG beside it, is not added either, so both passes are empty.
    const Row rows[] = {
        {"sub-folder, files and a side file", {"S"}, {"a.txt", "b.bmp", "b.bmp.TMEM"}, {}, {"S"}, {"a.txt", "b.bmp"}},
        {"a second run adds nothing", {"S"}, {"a.txt", "b.bmp", "b.bmp.TMEM"}, {"S", "a.txt", "b.bmp"}, {}, {}},
        {"a folder with a dot is never added", {"v1.2"}, {"x.txt"}, {}, {}, {"x.txt"}},
        {"a file without extension comes once, in the first pass", {}, {"README", "c.txt"}, {}, {"README"}, {"c.txt"}},
        {"a node stands for the one entry that differs in letter case", {"DOCS"}, {"A.TXT", "Pic.JPG.tmem"},
         {"a.txt", "docs"}, {}, {}},
        {"an exact match leaves the case variant to itself", {}, {"a.txt", "A.TXT"}, {"a.txt"}, {}, {"A.TXT"}},
        {"two case variants and no exact one: both come", {}, {"A.TXT", "a.TXT"}, {"a.txt"}, {}, {"A.TXT", "a.TXT"}},
        {"full-width letters fold too", {}, {"ＭＥＭＯ.txt"}, {"ｍｅｍｏ.txt"}, {}, {}},
        {"files inside sub-folders are not added", {"S"}, {"S/inner.txt"}, {"S"}, {}, {}},
        {"hidden entries are not added", {".git"}, {".hidden.txt", "seen.txt"}, {}, {}, {"seen.txt"}},
        {"a node whose file is missing is left alone", {}, {"new.txt"}, {"gone.txt"}, {}, {"new.txt"}},
        {"an orphan side file is skipped too", {}, {"orphan.bmp.TMEM"}, {}, {}, {}},
    };
    for (const Row &r : rows) {
        // A fresh TestDir per row, so entries made for one row never show up in the next.
        TestDir dir;
        dir.createDir(QStringLiteral("F"));
        for (const QString &f : r.folders)
            dir.createDir(QStringLiteral("F/") + f);
        for (const QString &f : r.files)
            dir.createFile(QStringLiteral("F/") + f, "x");
        // children takes out the entries the tree already has a node for. repairAdditions then
        // splits what is left into the two passes.
        const FolderDiff::RepairPasses passes =
            FolderDiff::repairAdditions(FolderDiff::entriesWithoutNode(dir.file(QStringLiteral("F/")), r.children));
        // Compared as sets because the passes follow the file system's listing order. That order
        // is checked on its own in KeepsTheFileSystemOrderWithinAPass.
        EXPECT_EQ(QSet<QString>(passes.first.begin(), passes.first.end()),
                  QSet<QString>(r.first.begin(), r.first.end())) << r.what;
        EXPECT_EQ(QSet<QString>(passes.second.begin(), passes.second.end()),
                  QSet<QString>(r.second.begin(), r.second.end())) << r.what;
    }
}

// The folder's entries in the order the file system lists them, read here without the
// program's listing.
QStringList readdirOrder(const QString &folder)
{
    QStringList out;
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives an empty list. The ASSERT_NE below then fails, since
    // the sorted copy is empty too.
    if (!d)
        return out;
    // readdir also returns . and .. and other dot names. Dropping every name that starts with a
    // dot keeps this list comparable with entriesWithoutNode, which does not list hidden entries.
    while (const dirent *e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (!name.startsWith(u'.'))
            out.append(name);
    }
    ::closedir(d);
    return out;
}

TEST(FolderRepair, KeepsTheFileSystemOrderWithinAPass)
{
    TestDir dir;
    // createFile makes F on first use. Forty names give a listing order that tells a pass-through
    // listing apart from one that sorts.
    for (int i = 0; i < 40; ++i)
        dir.createFile(QStringLiteral("F/f%1.txt").arg(i), "x");
    const QStringList onDisk = readdirOrder(dir.file(QStringLiteral("F")));
    QStringList sorted = onDisk;
    sorted.sort();
    // With 40 names the file system's order is not the sorted one (hashed or by creation),
    // so a listing that sorts, or any other order, is seen.
    ASSERT_NE(onDisk, sorted);
    const QList<FolderDiff::Entry> all = FolderDiff::entriesWithoutNode(dir.file(QStringLiteral("F/")), {});
    EXPECT_EQ(names(all), onDisk);
    // Every file has the .txt extension, so all forty land in the second pass, still in disk
    // order.
    EXPECT_EQ(FolderDiff::repairAdditions(all).second, onDisk);
}

// Here the no-node entries (on disk, with no node) come before the no-file ones (a node, with no
// file). Not reported: .hidden, the tree file T.Orvan, and pic.bmp.TMEM beside its pic.bmp.
// Reported: orphan.bmp.TMEM and the empty folder Z folder.
TEST(TreeCheck, ListsBothKindsInTreeOrder)
{
    TestDir dir;
    // Tree: A (folder, holding a.txt and a stray), gone.txt (missing), pic.bmp with its
    // side file, B (folder with a missing child), loose files at the top.
    dir.createFile(QStringLiteral("A/a.txt"));
    dir.createFile(QStringLiteral("A/stray.txt"));
    dir.createFile(QStringLiteral("A/.hidden"));
    dir.createFile(QStringLiteral("pic.bmp"));
    dir.createFile(QStringLiteral("pic.bmp.TMEM"));
    dir.createFile(QStringLiteral("orphan.bmp.TMEM"));
    dir.createDir(QStringLiteral("B"));
    dir.createDir(QStringLiteral("Z folder"));
    dir.createFile(QStringLiteral("T.Orvan"));
    // The tree text has one node per CR LF line and is encoded with sjis. A leading tab puts a
    // line under the line above it, so a.txt is under A and lost.txt is under B.
    const TreeReadResult tree = parseTreeFile(sjis(QStringLiteral("A\r\n\ta.txt\r\ngone.txt\r\npic.bmp\r\nB\r\n\tlost.txt\r\n")));
    // T.Orvan is given as the tree file's name, so the file holding the tree is not reported as
    // lacking a node.
    const QList<FolderDiff::Mismatch> found = FolderDiff::compareTree(tree.nodes, dir.path(), QStringLiteral("T.Orvan"));
    QStringList lines;
    for (const FolderDiff::Mismatch &m : found)
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(m.kind == FolderDiff::Mismatch::NoFile ? QStringLiteral("no-file") : QStringLiteral("no-node"))
                         .arg(m.index)
                         .arg(m.folderPath, m.name));
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("no-node -1 \\ Z folder"),
                         QStringLiteral("no-node -1 \\ orphan.bmp.TMEM"),
                         QStringLiteral("no-node -1 \\A\\ stray.txt"),
                         QStringLiteral("no-file 2 \\ gone.txt"),
                         QStringLiteral("no-file 5 \\B\\ lost.txt"),
                     }));
}

TEST(TreeCheck, MatchingTreeHasNoMismatch)
{
    TestDir dir;
    dir.createFile(QStringLiteral("日記/メモ.txt"));
    dir.createFile(QStringLiteral("T.Orvan"));
    // Non-ASCII names go through sjis encoding of the tree and still match the names on disk, and
    // T.Orvan again raises no mismatch.
    const TreeReadResult tree = parseTreeFile(sjis(QStringLiteral("日記\r\n\tメモ.txt\r\n")));
    EXPECT_TRUE(FolderDiff::compareTree(tree.nodes, dir.path(), QStringLiteral("T.Orvan")).isEmpty());
}

} // namespace
