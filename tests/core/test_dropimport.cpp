// Items dropped from the file manager: the lines added to the tree file, the copies
// made, and what is left out.

#include "nodeops/dropimport.h"
#include "support/disksnapshot.h"
#include "support/recordingui.h"
#include "support/testdir.h"

#include <gtest/gtest.h>

namespace {

// The tree "Top / \tX.txt / \tY.txt" below docs; the anchor X (line 1) lives in docs/Top.
struct ImportFixture {
    // Each fixture gets its own directory, so one test's copies never meet another's.
    TestDir dir;
    RecordingUi ui;
    QByteArray tree = "Top\r\n\tX.txt\r\n\tY.txt\r\n";
    // Builds on disk what the tree lists (docs/Top with X.txt and Y.txt), plus sources under src/
    // and other/ to drop from.
    ImportFixture()
    {
        dir.createFile(QStringLiteral("docs/Top/X.txt"), "x");
        dir.createFile(QStringLiteral("docs/Top/Y.txt"), "y");
        dir.createFile(QStringLiteral("src/a.txt"), "A");
        dir.createFile(QStringLiteral("src/b.bmp"), "B");
        dir.createFile(QStringLiteral("src/F/g.txt"), "G");
        dir.createFile(QStringLiteral("src/F/H/h.txt"), "HH");
        dir.createFile(QStringLiteral("other/c.txt"), "C");
    }
    QString src(const QString &rel) const { return dir.file(QStringLiteral("src/") + rel); }
    // The trailing slash names the folder itself: the folder that holds the anchor's siblings,
    // where copies go.
    QString dest() const { return dir.file(QStringLiteral("docs/Top/")); }
    DropImportResult drop(const QStringList &items, int anchor = 1)
    {
        // Returns the new tree bytes instead of writing the tree file, so each test compares them
        // with fx.tree.
        return importDropped(items, dest(), tree, anchor);
    }
};

TEST(DropImport, FilesGoBeforeTheAnchorAtItsLevelInDroppedOrder)
{
    ImportFixture fx;
    // b.bmp is dropped before a.txt and stays first, so the drop order is kept rather than sorted
    // by name.
    const DropImportResult r = fx.drop({fx.src("b.bmp"), fx.src("a.txt")});
    EXPECT_EQ(r.added, 2);
    // Both new lines take the anchor's one-tab indent and come straight before "\tX.txt".
    EXPECT_EQ(r.treeBytes, QByteArray("Top\r\n\tb.bmp\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\n"));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/a.txt")), QByteArray("A"));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/b.bmp")), QByteArray("B"));
    EXPECT_TRUE(fx.dir.exists(QStringLiteral("src/a.txt"))); // the dropped items stay
    EXPECT_TRUE(fx.ui.events.isEmpty());
}

TEST(DropImport, FolderComesWithItsWholeContentAboveTheFiles)
{
    ImportFixture fx;
    // The anchor is Top, at the top level: its folder is docs/.
    const DropImportResult r = importDropped({fx.src("a.txt"), fx.src("F")}, fx.dir.file(QStringLiteral("docs/")), fx.tree, 0);
    // F brings g.txt, H and H/h.txt, four lines with its own, and a.txt adds the fifth.
    EXPECT_EQ(r.added, 5);
    // Top level: the anchor is Top. The order inside F is the file system's, a folder's
    // line always before its content.
    const QList<QByteArray> lines = r.treeBytes.split('\n');
    // Three old lines plus five new ones make eight, and the empty piece after the final '\n'
    // makes nine.
    ASSERT_EQ(lines.size(), 9);
    // F was dropped after a.txt yet comes first, so folders go above files whatever the drop
    // order.
    EXPECT_EQ(lines[0], "F\r");
    QList<QByteArray> inside = lines.mid(1, 3);
    // The three lines after F are searched rather than indexed because the file system chooses
    // their order.
    const qsizetype h = inside.indexOf("\tH\r");
    ASSERT_GE(h, 0);
    EXPECT_EQ(inside.value(h + 1), "\t\th.txt\r");
    EXPECT_TRUE(inside.contains("\tg.txt\r"));
    EXPECT_EQ(lines[4], "a.txt\r");
    EXPECT_EQ(lines[5], "Top\r");
    EXPECT_EQ(diskSnapshot(fx.dir.file(QStringLiteral("docs/F"))),
              diskSnapshot(fx.dir.file(QStringLiteral("src/F"))));
}

TEST(DropImport, EachItemIsCopiedFromItsOwnFolder)
{
    ImportFixture fx;
    const DropImportResult r = fx.drop({fx.src("a.txt"), fx.dir.file(QStringLiteral("other/c.txt"))});
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/c.txt")), QByteArray("C"));
}

TEST(DropImport, TakenNamesAreSkippedSilently)
{
    ImportFixture fx;
    fx.dir.createFile(QStringLiteral("src/X.txt"), "another X");
    fx.dir.createDir(QStringLiteral("docs/Top/F"));
    // X.txt, F and a.txt are all taken, the last by a folder, so nothing is added and the tree and
    // disk stay unchanged.
    fx.dir.createDir(QStringLiteral("docs/Top/a.txt")); // a folder takes a file's name too
    const QStringList before = diskSnapshot(fx.dir.file(QStringLiteral("docs")));
    const DropImportResult r = fx.drop({fx.src("X.txt"), fx.src("F"), fx.src("a.txt")});
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.treeBytes, fx.tree);
    EXPECT_EQ(diskSnapshot(fx.dir.file(QStringLiteral("docs"))), before);
    // Skipping a taken name sends nothing to the user.
    EXPECT_TRUE(fx.ui.events.isEmpty());
}

TEST(DropImport, TheFirstItemOfTheDropToTakeANameHasIt)
{
    ImportFixture fx;
    fx.dir.createFile(QStringLiteral("other/a.txt"), "other a");
    fx.dir.createFile(QStringLiteral("other/F"), "a file named like the folder");
    const DropImportResult r =
        fx.drop({fx.dir.file(QStringLiteral("other/F")), fx.src("a.txt"), fx.src("F"), fx.dir.file(QStringLiteral("other/a.txt"))});
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.treeBytes, QByteArray("Top\r\n\tF\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\n"));
    // Only the later items that lost a name are listed, and none of them is copied.
    EXPECT_EQ(r.sameName, (QStringList{fx.src("F"), fx.dir.file(QStringLiteral("other/a.txt"))}));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/F")), QByteArray("a file named like the folder"));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/Top/a.txt")), QByteArray("A"));
    EXPECT_TRUE(fx.ui.events.isEmpty());
}

TEST(DropImport, NamesTheTreeFileCannotHoldAreLeftOutWhole)
{
    ImportFixture fx;
    fx.dir.createFile(QStringLiteral("src/emoji😀.txt"), "e");
    fx.dir.createFile(QStringLiteral("src/K/ok.txt"), "ok");
    // A single unstorable name deep inside K keeps the whole of K out, including ok.txt.
    fx.dir.createFile(QStringLiteral("src/K/Inner/bad😀.txt"), "bad");
    // Spaces can serve as indentation, as the tree in OtherLinesStayByteForByte shows, so a name
    // that starts with a space is refused as well.
    fx.dir.createFile(QStringLiteral("src/ lead.txt"), "space");
    const DropImportResult r =
        fx.drop({fx.src("emoji😀.txt"), fx.src("K"), fx.src(" lead.txt"), fx.src("a.txt")});
    // Only a.txt gets through out of the four dropped items.
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.treeBytes, QByteArray("Top\r\n\ta.txt\r\n\tX.txt\r\n\tY.txt\r\n"));
    // Compared as sets, so the order of unstorable is not checked.
    EXPECT_EQ(QSet<QString>(r.unstorable.begin(), r.unstorable.end()),
              (QSet<QString>{fx.src("emoji😀.txt"), fx.src("K"), fx.src(" lead.txt")}));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/K")));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/emoji😀.txt")));
}

TEST(DropImport, HiddenEntriesInsideAFolderAreNeitherCopiedNorListed)
{
    ImportFixture fx;
    fx.dir.createFile(QStringLiteral("src/F/.secret"), "s");
    fx.dir.createFile(QStringLiteral("src/F/pic.bmp.TMEM"), "side files do get nodes");
    const DropImportResult r = fx.drop({fx.src("F")});
    // F, g.txt, H, h.txt and pic.bmp.TMEM make five; .secret is neither counted nor copied.
    EXPECT_EQ(r.added, 5);
    EXPECT_FALSE(r.treeBytes.contains(".secret"));
    EXPECT_TRUE(r.treeBytes.contains("\t\tpic.bmp.TMEM\r\n"));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/Top/F/.secret")));
}

TEST(DropImport, OtherLinesStayByteForByte)
{
    ImportFixture fx;
    // Spaces as indentation and a name whose bytes do not round-trip through the codec.
    fx.tree = QByteArray("Top\r\n  \x81\xad.txt\r\n \tX.txt\r\n\tY.txt\r\n");
    const DropImportResult r = fx.drop({fx.src("a.txt")}, 2);
    EXPECT_EQ(r.treeBytes, QByteArray("Top\r\n  \x81\xad.txt\r\n \ta.txt\r\n \tX.txt\r\n\tY.txt\r\n"));
}

TEST(DropImport, AFolderHoldingTheDestinationIsRefused)
{
    ImportFixture fx;
    const QStringList before = diskSnapshot(fx.dir.file(QStringLiteral("docs")));
    // docs holds the destination docs/Top, so copying it would copy into itself.
    const DropImportResult r = fx.drop({fx.dir.file(QStringLiteral("docs"))});
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.intoItself, QStringList{fx.dir.file(QStringLiteral("docs"))});
    EXPECT_EQ(diskSnapshot(fx.dir.file(QStringLiteral("docs"))), before);
}

TEST(DropImport, FailedCopyStillGetsItsLine)
{
    ImportFixture fx;
    // The source does not exist, so the copy fails, but the line is still added and counted.
    const DropImportResult r = fx.drop({fx.src("vanished.txt")});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.treeBytes, QByteArray("Top\r\n\tvanished.txt\r\n\tX.txt\r\n\tY.txt\r\n"));
    // The failure reaches the user as exactly one message.
    EXPECT_EQ(fx.ui.texts(QStringLiteral("message")), QStringList{QStringLiteral("Copy入力ファイルなし")});
}

} // namespace
