// Moving nodes: where a drop lands, what it decides, and moving a file with its comment
// or a whole folder on disk so that no byte is lost on any path.

#include "base/filefaults.h"
#include "nodeops/dropplace.h"
#include "nodeops/fsentry.h"
#include "nodeops/nodemove.h"
#include "support/disksnapshot.h"
#include "support/fileattrs.h"
#include "support/nodefiles.h"
#include "support/recordingui.h"
#include "support/testdir.h"
#include "tree/nodekind.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The third and fourth values mark where the icon starts and where the text ends. With 19 and 80:
// x 5 or 18 gives Before, 19 to 80 inclusive gives Into, and 81 gives None. Off every node, the
// last flag decides between End and None.
TEST(DropPosition, FromWhatLiesUnderThePoint)
{
    struct Row {
        DropHit hit;
        DropPosition expected;
    };
    const Row rows[] = {
        {{true, 5, 19, 80, false}, DropPosition::Before},   // indentation or expand button
        {{true, 18, 19, 80, false}, DropPosition::Before},
        {{true, 19, 19, 80, false}, DropPosition::Into},    // the icon
        {{true, 80, 19, 80, false}, DropPosition::Into},    // the last pixel of the text
        {{true, 81, 19, 80, false}, DropPosition::None},    // right of the text
        {{false, 30, 0, 0, true}, DropPosition::End},       // below the last node
        {{false, 30, 0, 0, false}, DropPosition::None},     // nowhere the drop can be placed
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.expected, dropPositionOf(r.hit)) << r.hit.x << " on " << r.hit.onNode;
}

// docs: A/ (a.txt), B/ (x.txt), top.txt, A.txt is not there; C is a memo node.
struct PlanFixture {
    TestDir dir;
    QString base;
    PlanFixture()
    {
        dir.createFile(QStringLiteral("A/a.txt"), "a");
        dir.createFile(QStringLiteral("B/x.txt"), "x");
        // A top.txt already in B, so moving the top-level top.txt into B meets a name that is
        // taken.
        dir.createFile(QStringLiteral("B/top.txt"), "other");
        dir.createFile(QStringLiteral("top.txt"), "top");
        dir.createFile(QStringLiteral("C.txt"), "c");
        // planDrop resolves the backslash parent paths below against this folder, and the expected
        // new paths are built under it as well.
        base = dir.path();
    }
};

TEST(DropPlan, RefusesReordersOrMoves)
{
    PlanFixture fx;
    // The parent path is written with backslashes, "\\" for the top level and "\\A\\" for folder
    // A, followed by the name and the node kind.
    const DropNodeInfo a{QStringLiteral("\\A\\"), QStringLiteral("a.txt"), KindMemo};
    const DropNodeInfo folderA{QStringLiteral("\\"), QStringLiteral("A"), KindFolder};
    const DropNodeInfo folderB{QStringLiteral("\\"), QStringLiteral("B"), KindFolder};
    const DropNodeInfo x{QStringLiteral("\\B\\"), QStringLiteral("x.txt"), KindMemo};
    const DropNodeInfo top{QStringLiteral("\\"), QStringLiteral("top.txt"), KindMemo};
    const DropNodeInfo memoC{QStringLiteral("\\"), QStringLiteral("C.txt"), KindMemo};
    // No file of this name exists, yet a reorder among siblings is still planned, because a
    // reorder moves nothing on disk.
    const DropNodeInfo missing{QStringLiteral("\\"), QStringLiteral("gone.txt"), KindUnknown};
    struct Row {
        const char *what;
        DropNodeInfo dragged;
        std::optional<DropNodeInfo> target;
        DropPosition position;
        bool same;
        bool inside;
        DropPlan::Action action;
        QString message;
        QString newFull; // relative to the base
    };
    // Same and inside are passed in by the caller and not worked out by planDrop: "same" gives
    // Nothing before anything else is checked, and "inside" refuses a folder dropped into or
    // before anything under itself. Into a node means that folder, Before means the target's
    // parent, and End means the top level. A drop that leaves a node where it already is gets
    // refused as a name that is taken.
    const Row rows[] = {
        {"onto itself", a, a, DropPosition::Into, true, false, DropPlan::Nothing, {}, {}},
        {"no place", a, folderB, DropPosition::None, false, false, DropPlan::Refuse, {}, {}},
        {"into a memo", a, memoC, DropPosition::Into, false, false, DropPlan::Refuse,
         QStringLiteral("ﾄﾞﾛｯﾌﾟ先がﾌｫﾙﾀﾞｰでありません"), {}},
        {"folder into its own child", folderA, DropNodeInfo{QStringLiteral("\\A\\"), QStringLiteral("Sub"), KindFolder},
         DropPosition::Into, false, true, DropPlan::Refuse, QStringLiteral("ﾌｫﾙﾀﾞｰﾉｰﾄﾞはその中へ移動できません"), {}},
        {"folder before its own child", folderA, a, DropPosition::Before, false, true, DropPlan::Refuse,
         QStringLiteral("ﾌｫﾙﾀﾞｰﾉｰﾄﾞはその中へ移動できません"), {}},
        {"before a sibling", top, memoC, DropPosition::Before, false, false, DropPlan::Reorder, {}, {"top.txt"}},
        {"before a sibling, file missing", missing, memoC, DropPosition::Before, false, false, DropPlan::Reorder, {},
         {"gone.txt"}},
        {"into its own parent", a, folderA, DropPosition::Into, false, false, DropPlan::Refuse,
         QStringLiteral("ﾄﾞﾛｯﾌﾟ先に同一ﾌｧｲﾙがあります a.txt"), {}},
        {"end, already at the top", top, std::nullopt, DropPosition::End, false, false, DropPlan::Refuse,
         QStringLiteral("ﾄﾞﾛｯﾌﾟ先に同一ﾌｧｲﾙがあります top.txt"), {}},
        {"folder to the end, already at the top", folderA, std::nullopt, DropPosition::End, false, false,
         DropPlan::Refuse, QStringLiteral("ﾄﾞﾛｯﾌﾟ先に同一ﾌｫﾙﾀﾞｰがあります A"), {}},
        {"name taken in the target folder", top, folderB, DropPosition::Into, false, false, DropPlan::Refuse,
         QStringLiteral("ﾄﾞﾛｯﾌﾟ先に同一ﾌｧｲﾙがあります top.txt"), {}},
        {"into another folder", a, folderB, DropPosition::Into, false, false, DropPlan::Move, {}, {"B/a.txt"}},
        {"before a node of another folder", a, x, DropPosition::Before, false, false, DropPlan::Move, {}, {"B/a.txt"}},
        {"to the end of the top level", a, std::nullopt, DropPosition::End, false, false, DropPlan::Move, {},
         {"a.txt"}},
        // An empty name below the top would be its parent's folder: it has no path to move.
        {"an empty name below the top", DropNodeInfo{QStringLiteral("\\A\\"), QString(), KindUnknown},
         DropNodeInfo{QStringLiteral("\\B\\X\\"), QStringLiteral("y.txt"), KindUnknown}, DropPosition::Before,
         false, false, DropPlan::Refuse, {}, {}},
    };
    for (const Row &r : rows) {
        const DropPlan plan = planDrop(fx.base, r.dragged, r.target, r.position, r.same, r.inside);
        EXPECT_EQ(plan.action, r.action) << r.what;
        EXPECT_EQ(plan.message, r.message) << r.what;
        // Refused and unchanged rows carry no path, so newFull is compared only where a move or
        // reorder gives one.
        if (!r.newFull.isEmpty())
            EXPECT_EQ(plan.newFull, fx.dir.file(r.newFull)) << r.what;
    }
}

// A picture with its comment, a memo, and a folder holding nested content.
struct MoveFixture {
    TestDir dir;
    RecordingUi ui;
    std::unique_ptr<HeldFile> held; // another program holding a file, when a case sets it
    MoveFixture()
    {
        dir.createFile(QStringLiteral("docs/pic.bmp"), bmpBytes());
        // The picture's side file, which must travel with it.
        dir.createFile(QStringLiteral("docs/pic.bmp.TMEM"), "comment \x82\xa0");
        dir.createFile(QStringLiteral("docs/memo.txt"), "memo\r\n");
        // A side-file name next to a memo, which a memo move must leave alone.
        dir.createFile(QStringLiteral("docs/memo.txt.TMEM"), "not a side file of a memo");
        dir.createFile(QStringLiteral("docs/F/one.txt"), "1");
        dir.createFile(QStringLiteral("docs/F/G/two.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/F/G/two.bmp.TMEM"), "2");
        // An empty folder, so a folder move has to carry entries that hold no files.
        dir.createDir(QStringLiteral("docs/F/Empty"));
        dir.createDir(QStringLiteral("docs/To"));
    }
    QString f(const QString &rel) const { return dir.file(QStringLiteral("docs/") + rel); }
    // A sorted listing of everything under docs, each entry a relative path, '=' and the file's
    // content, which is how the expected lists below are built.
    QStringList disk() const { return diskSnapshot(dir.file(QStringLiteral("docs"))); }
};

TEST(MoveFile, PictureTakesItsCommentAlongAndMemoOnlyItself)
{
    MoveFixture fx;
    const QStringList before = fx.disk();
    // An image node moves both the picture and its side file.
    EXPECT_EQ(NodeMove::moveFile(KindImage, fx.f("pic.bmp"), fx.f("To/pic.bmp")), NodeMove::Result::Moved);
    // A memo node moves only the memo itself.
    EXPECT_EQ(NodeMove::moveFile(KindMemo, fx.f("memo.txt"), fx.f("To/memo.txt")), NodeMove::Result::Moved);
    QStringList expected = movedSnapshot(before, QStringLiteral("pic.bmp"), QStringLiteral("To/pic.bmp"));
    // The '=' anchors the pattern to the memo's own entry, so memo.txt.TMEM keeps its place in the
    // expected list.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^memo\\.txt=")), QStringLiteral("To/memo.txt="));
    // Renamed entries can fall out of sorted order, and the snapshot is sorted.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fx.disk(), expected);
    EXPECT_TRUE(fx.ui.events.isEmpty());
}

TEST(MoveFile, EveryFailureLeavesTheSourceAndRemovesOnlyItsOwnCopy)
{
    struct Row {
        const char *what;
        std::function<void(MoveFixture &)> arrange;
        QString message; // the first message shown
    };
    // Each row makes the move fail at a different point: a name already taken by a stale side
    // file, a destination that cannot be written, and a source that cannot be deleted after it has
    // been copied.
    const Row rows[] = {
        {"a stale side file at the destination",
         [](MoveFixture &fx) { fx.dir.createFile(QStringLiteral("docs/To/pic.bmp.TMEM"), "stale"); },
         QStringLiteral("Copy出力ファイルは既にあります")},
        {"a read-only destination folder", [](MoveFixture &fx) { setReadOnly(fx.f("To"), true); },
         QStringLiteral("ノードの移動に失敗しました。\r") + QStringLiteral("%1\r移動元はそのまま残っています")},
        {"a source that another program holds",
         [](MoveFixture &fx) { fx.held = std::make_unique<HeldFile>(fx.f("pic.bmp")); },
         QStringLiteral("ノードの削除に失敗しました。\r%1\r他のアプリケーションでオープンしていませんか?")},
    };
    for (const Row &r : rows) {
        MoveFixture fx;
        r.arrange(fx);
        // Taken after arrange, so the planted stale file is part of what must still be there
        // afterwards.
        const QStringList before = fx.disk();
        EXPECT_EQ(NodeMove::moveFile(KindImage, fx.f("pic.bmp"), fx.f("To/pic.bmp")), NodeMove::Result::NotCopied)
            << r.what;
        // Even when the failure comes at deleting the source, the copy already made is taken away,
        // and the result is still NotCopied.
        EXPECT_EQ(fx.disk(), before) << r.what;
        const QStringList messages = fx.ui.texts(QStringLiteral("message"));
        ASSERT_FALSE(messages.isEmpty()) << r.what;
        EXPECT_EQ(messages.first(), QString(r.message).replace(QStringLiteral("%1"), fx.f("pic.bmp"))) << r.what;
        // Restored so TestDir can remove the folder; it does no harm in rows that never changed
        // it.
        setReadOnly(fx.f("To"), false);
    }
}

// A file that another program puts at the destination while the copy is made is neither
// replaced by the copy nor taken away with it: the move fails and both files stay.
TEST(MoveFile, AFileThatAppearsAtTheDestinationMeanwhileStays)
{
    MoveFixture fx;
    const QStringList before = fx.disk();
    // Called with the destination path just before the finished copy would take its name; here it
    // plants another program's file at that name.
    FsEntry::setBeforeCopyTakesItsName([&](const QString &to) {
        if (to == fx.f("To/memo.txt"))
            fx.dir.createFile(QStringLiteral("docs/To/memo.txt"), "theirs");
    });
    EXPECT_EQ(NodeMove::moveFile(KindMemo, fx.f("memo.txt"), fx.f("To/memo.txt")), NodeMove::Result::NotCopied);
    // Cleared so the hook does not carry over into later tests.
    FsEntry::setBeforeCopyTakesItsName({});
    // Expected state: everything as before, memo.txt still in docs, plus the planted file with its
    // content untouched.
    QStringList expected = before;
    expected.append(QStringLiteral("To/memo.txt=theirs"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fx.disk(), expected);
}

TEST(MoveFile, HeldMemoIsReportedToo)
{
    MoveFixture fx;
    const QStringList before = fx.disk();
    HeldFile held(fx.f("memo.txt"));
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(NodeMove::moveFile(KindMemo, fx.f("memo.txt"), fx.f("To/memo.txt")), NodeMove::Result::NotCopied);
    EXPECT_EQ(fx.disk(), before);
    // Exactly one message, even though a held memo fails at deletion, after the copy.
    EXPECT_EQ(fx.ui.count(QStringLiteral("message")), 1);
}

TEST(MoveFolder, EverythingBelowMovesByteForByte)
{
    MoveFixture fx;
    // The snapshot below compares contents, so this file must arrive intact even though the move
    // has to make it writable before it can delete it.
    setReadOnly(fx.f("F/one.txt"), true); // read-only files move too (made writable to delete)
    const QStringList before = fx.disk();
    EXPECT_EQ(NodeMove::moveFolder(fx.f("F"), fx.f("To/F")), NodeMove::Result::Moved);
    // The whole subtree, the empty folder and the side file included, moves under To/F with every
    // byte the same.
    EXPECT_EQ(fx.disk(), movedSnapshot(before, QStringLiteral("F"), QStringLiteral("To/F")));
    EXPECT_TRUE(fx.ui.events.isEmpty());
}

TEST(MoveFolder, RefusedBeforeAnythingIsCopied)
{
    struct Row {
        const char *what;
        std::function<void(MoveFixture &)> arrange;
        QString message;
    };
    const Row rows[] = {
        {"a hidden file inside", [](MoveFixture &fx) { fx.dir.createFile(QStringLiteral("docs/F/G/.hidden"), "h"); },
         QStringLiteral("フォルダーノードの削除に失敗しました\r%1/F/G/.hidden は移動できません\r移動元はそのまま残っています")},
        {"a read-only sub-folder", [](MoveFixture &fx) { setReadOnly(fx.f("F/G"), true); },
         QStringLiteral("フォルダーノードの削除に失敗しました\r%1/F/G は移動できません\r移動元はそのまま残っています")},
        {"a read-only destination", [](MoveFixture &fx) { setReadOnly(fx.f("To"), true); },
         QStringLiteral("フォルダーノードのコピーに失敗しました")},
    };
    for (const Row &r : rows) {
        MoveFixture fx;
        r.arrange(fx);
        const QStringList before = fx.disk();
        EXPECT_EQ(NodeMove::moveFolder(fx.f("F"), fx.f("To/F")), NodeMove::Result::NotCopied) << r.what;
        EXPECT_EQ(fx.disk(), before) << r.what;
        // Exactly one message, with %1 replaced by the docs folder's full path.
        EXPECT_EQ(fx.ui.texts(QStringLiteral("message")),
                  QStringList{QString(r.message).replace(QStringLiteral("%1"), fx.dir.file(QStringLiteral("docs")))})
            << r.what;
        // Both are restored after every row, whichever one the row changed, so TestDir can clean
        // up.
        setReadOnly(fx.f("F/G"), false);
        setReadOnly(fx.f("To"), false);
    }
}

// The copy is checked byte for byte before the source goes, and a copy that fails part
// way (a full disk) is taken away again: the move is reported as failed, the source stays
// byte for byte, and the destination holds nothing new.
TEST(MoveChecksTheCopy, ABadOrPartialCopyNeverCostsTheSource)
{
    using FileFaults::Operation;
    struct Row {
        const char *what;
        bool folder;       // F into To, else the picture with its comment
        Operation op;
        // With 0 the first operation of that kind fails. For the picture, 0 hits the picture and 1
        // its comment. The folder holds three files, so 1 is the second and 2 the last.
        int after;         // steps of that kind that go through first
        const char *message;
    };
    const QString fileFailed = QStringLiteral("ノードの移動に失敗しました。\r%1\r移動元はそのまま残っています");
    const QString folderFailed = QStringLiteral("フォルダーノードのコピーに失敗しました\rTree内容を実ファイルを確認して下さい");
    const Row rows[] = {
        {"a byte of the picture changed on the way", false, Operation::CorruptCopy, 0, "file"},
        {"a byte of its comment changed on the way", false, Operation::CorruptCopy, 1, "file"},
        {"a byte of the first file of the folder changed", true, Operation::CorruptCopy, 0, "folder"},
        {"a byte of a file deep in the folder changed", true, Operation::CorruptCopy, 2, "folder"},
        {"the disk full at the second file of the folder", true, Operation::Write, 1, "folder"},
        {"the disk full at the last file of the folder", true, Operation::Write, 2, "folder"},
        {"a copy refused part way", true, Operation::Copy, 1, "folder"},
    };
    for (const Row &r : rows) {
        MoveFixture fx;
        const QStringList before = fx.disk();
        NodeMove::Result result;
        {
            // Every faulted operation fails with ENOSPC, as a full disk would make it fail. The
            // scope ends before the results are checked, so no fault reaches the snapshot.
            const FileFaults::Scope fault(r.op, ENOSPC, r.after);
            result = r.folder ? NodeMove::moveFolder(fx.f("F"), fx.f("To/F"))
                              : NodeMove::moveFile(KindImage, fx.f("pic.bmp"), fx.f("To/pic.bmp"));
            // Proves the planned fault was actually hit; otherwise a passing row would show
            // nothing.
            EXPECT_FALSE(FileFaults::pending()) << r.what << ": the fault never came";
        }
        EXPECT_EQ(result, NodeMove::Result::NotCopied) << r.what;
        // Compared as whole text so that a failure prints both full listings.
        EXPECT_EQ(fx.disk().join(u'\n').toStdString(), before.join(u'\n').toStdString()) << r.what;
        const QString expected = r.folder ? folderFailed : QString(fileFailed).arg(fx.f("pic.bmp"));
        // value(0) gives an empty string when no message came, so a missing message fails the
        // check instead of failing to index.
        EXPECT_EQ(fx.ui.texts(QStringLiteral("message")).value(0), expected) << r.what;
    }
}

TEST(MoveFolder, CopyCheckFindsEveryDifference)
{
    // The check that decides whether the source may be deleted.
    struct Row {
        const char *what;
        std::function<void(TestDir &)> change; // applied to the copy
        bool same;
    };
    // The check walks the source and asks each entry to be matched in the copy, so an entry that
    // only the copy has still counts as the same. A changed byte, a missing file, a folder turned
    // into a file or a link with other target text each count as a difference.
    const Row rows[] = {
        {"identical", [](TestDir &) {}, true},
        {"one byte differs", [](TestDir &d) { d.createFile(QStringLiteral("b/G/x.txt"), "xY"); }, false},
        {"a file is missing", [](TestDir &d) { QFile::remove(d.file(QStringLiteral("b/G/x.txt"))); }, false},
        {"a folder is a file", [](TestDir &d) {
             QDir(d.file(QStringLiteral("b/E"))).removeRecursively();
             d.createFile(QStringLiteral("b/E"));
         }, false},
        {"a link names another target", [](TestDir &d) {
             QFile::remove(d.file(QStringLiteral("b/l")));
             QFile::link(QStringLiteral("elsewhere"), d.file(QStringLiteral("b/l")));
         }, false},
        {"an extra entry in the copy only", [](TestDir &d) { d.createFile(QStringLiteral("b/extra")); }, true},
    };
    for (const Row &r : rows) {
        TestDir d;
        // Both sides start identical: a file in a sub-folder, a hidden file, an empty folder and a
        // relative link.
        for (const QString &side : {QStringLiteral("a"), QStringLiteral("b")}) {
            d.createFile(side + QStringLiteral("/G/x.txt"), "xy");
            d.createFile(side + QStringLiteral("/.h"), "hidden too");
            d.createDir(side + QStringLiteral("/E"));
            QFile::link(QStringLiteral("G/x.txt"), d.file(side + QStringLiteral("/l")));
        }
        // Only b, the copy, is changed, and sameContent takes the source first.
        r.change(d);
        EXPECT_EQ(NodeMove::sameContent(d.file(QStringLiteral("a")), d.file(QStringLiteral("b"))), r.same) << r.what;
    }
}

} // namespace
