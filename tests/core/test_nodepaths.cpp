// Where nodes live on disk: folder paths in the "\" form and the file-system paths made
// from them, refusing every name that would lead somewhere else.

#include "support/testdir.h"
#include "tree/nodepath.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(NodePaths, PathsBelowUnsafeNamesAreNone)
{
    struct Case { const char *what; QStringList ancestors; QString name; QString folder; QString full; };
    const QString base = QStringLiteral("/t");
    const Case cases[] = {
        {"root node", {}, "a.TXT", "\\", "/t/a.TXT"},
        {"child", {"A", "B"}, "c.TXT", "\\A\\B\\", "/t/A/B/c.TXT"},
        {"child of a name with a backslash", {"a\\b"}, "child", "", ""},
        {"grandchild of it", {"a\\b", "x"}, "child", "", ""},
        {"child of a name with a slash", {"a/b"}, "child", "", ""},
        {"child of ..", {".."}, "child", "", ""},
        {"child of .", {"A", "."}, "child", "", ""},
        {"unsafe name itself", {"A"}, "x\\y", "\\A\\", ""},
        // An empty name is a path only at the top: a root node names the tree's folder,
        // and its children live there. Below the top it would be its parent's folder.
        {"empty root node", {}, "", "\\", "/t"},
        {"child of the empty root node", {""}, "a.TXT", "\\\\", "/t//a.TXT"},
        {"empty name below the top", {"A"}, "", "\\A\\", ""},
        {"empty child of the empty root node", {""}, "", "\\\\", ""},
        {"child of an empty name below the top", {"A", ""}, "x", "", ""},
    };
    for (const Case &c : cases) {
        const QString folder = NodePaths::folderPath(c.ancestors);
        EXPECT_EQ(folder, c.folder) << c.what;
        EXPECT_EQ(NodePaths::fullPath(base, folder, c.name), c.full) << c.what;
    }
    EXPECT_EQ(NodePaths::childFolderPath(QStringLiteral("\\"), QStringLiteral("a\\b")), QString());
    EXPECT_EQ(NodePaths::childFolderPath(QString(), QStringLiteral("a")), QString());
    EXPECT_EQ(NodePaths::childFolderPath(QStringLiteral("\\A\\"), QStringLiteral("B")), QStringLiteral("\\A\\B\\"));

    // A walk level by level gives each level's folder the same way.
    NodePaths::LevelFolders folders(NodePaths::folderFsPath(base, QStringLiteral("\\")), u'/');
    EXPECT_EQ(folders.enter(0, QString()), QStringLiteral("/t/"));
    EXPECT_EQ(folders.enter(1, QStringLiteral("A")), QStringLiteral("/t//"));
    EXPECT_EQ(folders.enter(1, QString()), QStringLiteral("/t//"));
    EXPECT_EQ(folders.enter(2, QStringLiteral("x")), QString()); // below an empty name under the top
    EXPECT_EQ(NodePaths::entryFsPath(QStringLiteral("/t/A/"), QString()), QString());
}

} // namespace

// The folders of a walk, built one name at a time in one string, are each node's folder
// path as its ancestors give it: down, up, beside and below names that lead nowhere; in
// the stored form and in file-system form. A node past a jump of levels has none.
// Paths of many nodes at once, each folder looked up once: the same paths as one by one,
// whatever order the nodes come in, with folders on disk in another letter case, names
// that lead nowhere and empty names.
TEST(NodePaths, FullPathsOfManyNodesAreEachNodesFullPath)
{
    TestDir dir;
    dir.createFile(QStringLiteral("Top/Sub/x.txt"));
    dir.createFile(QStringLiteral("Top/フォルダ/長い名前"));
    const QStringList names = {QStringLiteral("top"), QStringLiteral("SUB"), QStringLiteral("x.txt"),
                               QStringLiteral("フォルダ"), QStringLiteral(".."), QString(), QStringLiteral("長い名前"),
                               QStringLiteral("none")};
    QRandomGenerator rng(11);
    for (int round = 0; round < 50; ++round) {
        NodePaths::FullPaths paths(dir.path());
        for (int n = 0; n < 60; ++n) {
            QStringList ancestors;
            for (int depth = int(rng.bounded(4)); depth > 0; --depth)
                ancestors.append(names.at(rng.bounded(names.size())));
            const QString folder = NodePaths::folderPath(ancestors);
            const QString name = names.at(rng.bounded(names.size()));
            EXPECT_EQ(paths.of(folder, name), NodePaths::fullPath(dir.path(), folder, name))
                << round << " " << n << " " << folder.toStdString() << " " << name.toStdString();
        }
    }
    NodePaths::FullPaths paths(dir.path());
    EXPECT_EQ(paths.of(QStringLiteral("\\top\\sub\\"), QStringLiteral("X.TXT")), dir.path() + QStringLiteral("/Top/Sub/x.txt"));
}

TEST(NodePaths, LevelFoldersOfAWalkAreTheFoldersOfTheAncestors)
{
    const QStringList names = {QStringLiteral("A"), QStringLiteral("フォルダ"), QStringLiteral(".."),
                               QStringLiteral("a\\b"), QString(), QStringLiteral("x.txt"), QStringLiteral("長い名前")};
    QRandomGenerator rng(7);
    for (int round = 0; round < 200; ++round) {
        NodePaths::LevelFolders stored(QStringLiteral("\\"), u'\\');
        NodePaths::LevelFolders onDisk(QStringLiteral("/base/"), u'/');
        QStringList ancestors; // of the node before, and that node
        for (int n = 0; n < 40; ++n) {
            const int level = int(rng.bounded(int(ancestors.size()) + 1));
            const QString name = names.at(rng.bounded(names.size()));
            ancestors.resize(level);
            const QString expected = NodePaths::folderPath(ancestors);
            EXPECT_EQ(stored.enter(level, name), expected) << round << " " << n;
            const QString expectedFs = expected.isEmpty() ? QString() : NodePaths::folderFsPath(QStringLiteral("/base"), expected);
            EXPECT_EQ(onDisk.enter(level, name), expectedFs) << round << " " << n;
            ancestors.append(name);
        }
    }
    NodePaths::LevelFolders jump(QStringLiteral("\\"), u'\\');
    EXPECT_EQ(jump.enter(0, QStringLiteral("A")), QStringLiteral("\\"));
    EXPECT_EQ(jump.enter(2, QStringLiteral("x")), QString());
    EXPECT_EQ(jump.enter(0, QStringLiteral("B")), QStringLiteral("\\"));
    EXPECT_EQ(jump.enter(1, QStringLiteral("y")), QStringLiteral("\\B\\"));
}
