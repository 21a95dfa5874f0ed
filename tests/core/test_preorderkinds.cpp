// Classifying a whole tree in pre-order with each level's folder kept open: every node
// must get the kind that looking up its full path gives, whatever lies on the way.

#include "support/testdir.h"
#include "support/unprivileged.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Passed both to the code under test and to the reference lookup, so the two can differ only in
// how they reach each path.
const QStringList kMemoExts{QStringLiteral("TXT")};

// The kinds as a lookup of each node's full path gives them, one node at a time.
QList<int> kindsByFullPath(const QList<TreeLine> &nodes, const QString &base)
{
    QList<int> out;
    QStringList ancestors;
    for (const TreeLine &n : nodes) {
        // Cutting the list to the node's level leaves exactly its ancestors. For example, after
        // "deep.TXT" at level 2, the level-1 node that follows keeps only ["A"]. A level more than
        // one deeper than the previous node would pad the list with empty names.
        ancestors.resize(n.level);
        const QString path = NodePaths::fullPath(base, NodePaths::folderPath(ancestors), n.text);
        out.append(NodeKindOf(path, NodePaths::extOf(n.text), kMemoExts));
        // Appended after the lookup, so the next deeper node finds this one as its parent.
        ancestors.append(n.text);
    }
    return out;
}

// One row of an expected tree: the node's level and name, and the kind it must get.
struct Node { int level; QString name; int kind; };

QList<TreeLine> linesOf(const QList<Node> &nodes)
{
    QList<TreeLine> out;
    for (const Node &n : nodes)
        out.append({n.level, n.name, {}});
    return out;
}

// Gives one line for each node whose kind is wrong or missing, using -1 for a missing one, and an
// empty string when all agree. Extra entries in got are not reported.
QString mismatches(const QList<Node> &nodes, const QList<int> &got)
{
    QString out;
    for (int i = 0; i < nodes.size(); ++i) {
        if (i >= got.size() || got.at(i) != nodes.at(i).kind)
            out += QStringLiteral("node %1 (%2 at level %3): kind %4, expected %5\n")
                       .arg(i).arg(nodes.at(i).name).arg(nodes.at(i).level)
                       .arg(i < got.size() ? got.at(i) : -1).arg(nodes.at(i).kind);
    }
    return out;
}

// Counts the descriptors this process holds by listing /proc/self/fd. Taken before and after a
// walk, it shows whether folders kept open were all closed.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

TEST(PreorderKinds, EveryNodeGetsTheKindOfItsFullPath)
{
    TestDir dir;
    for (const char *f : {"A/a.TXT", "A/b.RTF", "A/c.JPG", "A/d.PDF", "A/Sub/deep.TXT", "note.TXT",
                          "資料/メモ.txt"})
        dir.createFile(QString::fromUtf8(f));
    // Link leads to the folder A, while Dangling points at a name that does not exist, so
    // following it finds nothing.
    ASSERT_EQ(::symlink("A", QFile::encodeName(dir.file("Link")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.file("Dangling")).constData()), 0);

    // Names that cannot be looked up make the node Unknown, and so every node below it: a missing
    // entry, a node below a plain file, "..", and names holding a backslash or a slash. Link is
    // followed to a folder, and Dangling is not. Revisiting A at the end checks that an earlier
    // failure leaves nothing behind.
    const QList<Node> nodes{
        {0, "A", KindFolder},
        {1, "a.TXT", KindMemo},
        {1, "b.RTF", KindRich},
        {1, "c.JPG", KindImage},
        {1, "d.PDF", KindOle},
        {1, "missing.TXT", KindUnknown},
        {1, "Sub", KindFolder},
        {2, "deep.TXT", KindMemo},
        {1, "after a deeper level.TXT", KindUnknown},
        {0, "note.TXT", KindMemo},
        {1, "below a file.TXT", KindUnknown},
        {0, "Missing", KindUnknown},
        {1, "a.TXT", KindUnknown},
        {0, "..", KindUnknown},
        {1, "A", KindUnknown},
        {0, "a\\b", KindUnknown},
        {1, "a.TXT", KindUnknown},
        {0, "x/y", KindUnknown},
        {0, "", KindFolder}, // an empty name names the tree's folder itself
        {1, "A", KindFolder},
        {2, "a.TXT", KindMemo},
        {1, "", KindUnknown}, // below the top an empty name has no path (it would be its parent's folder)
        {2, "note.TXT", KindUnknown},
        {0, "Link", KindFolder},
        {1, "a.TXT", KindMemo},
        {0, "Dangling", KindUnknown},
        {1, "a.TXT", KindUnknown},
        {0, "資料", KindFolder},
        {1, "メモ.txt", KindMemo},
        {0, "A", KindFolder}, // the same folder again after all that
        {1, "Sub", KindFolder},
        {2, "deep.TXT", KindMemo},
    };
    // Kept in one list so the prefixes below share the same nodes.
    const QList<TreeLine> lines = linesOf(nodes);
    const int before = openDescriptors();
    const QList<int> got = preorderKindsOf(lines, dir.path(), kMemoExts);
    EXPECT_EQ(mismatches(nodes, got).toStdString(), "");
    EXPECT_EQ(got, kindsByFullPath(lines, dir.path()));
    // A large tree is walked in two halves at once, the second starting below the folders
    // of its first node's ancestors: split at every place in turn, the kinds stay.
    for (qsizetype n = 1; n <= lines.size(); ++n) {
        const QList<TreeLine> part = lines.mid(0, n);
        // Each prefix from one node up to the whole list is walked, so every node in turn is the
        // last one and every place is a possible split point.
        EXPECT_EQ(preorderKindsOf(part, dir.path(), kMemoExts, 1), kindsByFullPath(part, dir.path())) << n;
    }
    // Checked once, after every walk, including the split ones.
    EXPECT_EQ(openDescriptors(), before) << "folders left open";
}

// The tree's folder itself is missing, so even the empty name at level 0, which otherwise names
// that folder, is Unknown.
TEST(PreorderKinds, MissingTreeFolderMakesEveryNodeUnknown)
{
    TestDir dir;
    const QList<Node> nodes{{0, "A", KindUnknown}, {1, "a.TXT", KindUnknown}, {0, "", KindUnknown}};
    EXPECT_EQ(mismatches(nodes, preorderKindsOf(linesOf(nodes), dir.file("gone"), kMemoExts)), QString());
}

// A chain of folders far deeper than the program keeps open at once, with a way back up.
QList<Node> deepChain(TestDir &dir, int depth)
{
    // Builds depth nested folders all named "d", with end.TXT at the bottom. After the chain come
    // a missing file, a missing sibling "e", and a node back at level 3 whose path d/d/d/end.TXT
    // does not exist. A node below that one follows, and then the chain is climbed again from the
    // top.
    QList<Node> nodes;
    QString rel;
    for (int i = 0; i < depth; ++i) {
        nodes.append({i, QStringLiteral("d"), KindFolder});
        rel += QStringLiteral("d/");
    }
    dir.createFile(rel + QStringLiteral("end.TXT"));
    nodes.append({depth, QStringLiteral("end.TXT"), KindMemo});
    nodes.append({depth, QStringLiteral("gone.TXT"), KindUnknown});
    nodes.append({depth - 1, QStringLiteral("e"), KindUnknown});
    nodes.append({3, QStringLiteral("end.TXT"), KindUnknown});
    nodes.append({4, QStringLiteral("below a missing node"), KindUnknown});
    nodes.append({0, QStringLiteral("d"), KindFolder});
    nodes.append({1, QStringLiteral("d"), KindFolder});
    return nodes;
}

TEST(PreorderKinds, TreesDeeperThanTheFoldersKeptOpenAreLookedUpByPath)
{
    TestDir dir;
    // With 150 levels, "e" sits at level 149 and the climb back jumps from there to level 3.
    const QList<Node> nodes = deepChain(dir, 150);
    const QList<TreeLine> lines = linesOf(nodes);
    const int before = openDescriptors();
    const QList<int> got = preorderKindsOf(lines, dir.path(), kMemoExts);
    EXPECT_EQ(mismatches(nodes, got).toStdString(), "");
    EXPECT_EQ(got, kindsByFullPath(lines, dir.path()));
    EXPECT_EQ(openDescriptors(), before);
}

TEST(PreorderKinds, RunningOutOfDescriptorsFallsBackToFullPaths)
{
    TestDir dir;
    const QList<Node> nodes = deepChain(dir, 8);
    const QList<TreeLine> lines = linesOf(nodes);
    // In a child process, with room for two more descriptors only.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // dup returns the lowest free descriptor. Closing it again and capping the limit at that
        // number plus two leaves room for exactly two more open descriptors, fewer than the eight
        // folders of the chain.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        const rlimit limit{rlim_t(lowestFree + 2), rlim_t(lowestFree + 2)};
        // _exit ends the child without running the test framework's or the parent's exit handlers,
        // and the exit code carries the result back.
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(3);
        const QList<int> got = preorderKindsOf(lines, dir.path(), kMemoExts);
        ::_exit(mismatches(nodes, got).isEmpty() ? 0 : 1);
    }
    int status = 0;
    // The parent reaps the child and accepts only a normal exit with status 0.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong kinds, 3: limit not set";
}

TEST(PreorderKinds, FolderPermissionsCountAsForAFullPath)
{
    TestDir dir;
    dir.createFile(QStringLiteral("Listless/f.TXT"));
    dir.createFile(QStringLiteral("Shut/f.TXT"));
    giveToUnprivileged(dir.path());
    // Listless can be entered but not read, so its files can be reached by name although it cannot
    // be listed.
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("Listless")),
                                      QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Shut can be read but not entered, so nothing inside it can be reached. Permission bits do
    // not bind root, hence the unprivileged run below.
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("Shut")), QFile::ReadOwner | QFile::WriteOwner));
    const QList<Node> nodes{
        {0, "Listless", KindFolder}, {1, "f.TXT", KindMemo}, // searched though not listed
        {0, "Shut", KindFolder},     {1, "f.TXT", KindUnknown},
    };
    const QList<TreeLine> lines = linesOf(nodes);
    const QString base = dir.path();
    EXPECT_EQ(runUnprivileged([&] {
                  const QList<int> got = preorderKindsOf(lines, base, kMemoExts);
                  QString out = mismatches(nodes, got);
                  if (got != kindsByFullPath(lines, base))
                      out += QStringLiteral("differs from full paths\n");
                  return out;
              }),
              QString());
    // Gives Shut back its search bit so its contents can be reached again after the test.
    QFile::setPermissions(dir.file(QStringLiteral("Shut")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
