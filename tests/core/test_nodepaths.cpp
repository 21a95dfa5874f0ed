// Where nodes live on disk: folder paths in the "\" form and the file-system paths made
// from them, refusing every name that would lead somewhere else.

#include "tree/nodepath.h"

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
    NodePaths::LevelFolders folders(NodePaths::folderFsPath(base, QStringLiteral("\\")), NodePaths::childFolderFsPath);
    EXPECT_EQ(folders.enter(0, QString()), QStringLiteral("/t/"));
    EXPECT_EQ(folders.enter(1, QStringLiteral("A")), QStringLiteral("/t//"));
    EXPECT_EQ(folders.enter(1, QString()), QStringLiteral("/t//"));
    EXPECT_EQ(folders.enter(2, QStringLiteral("x")), QString()); // below an empty name under the top
    EXPECT_EQ(NodePaths::entryFsPath(QStringLiteral("/t/A/"), QString()), QString());
}

} // namespace
