// What a change by another program means: for a view, for the tree file, and which names
// in a folder are a sync tool's conflict copies of a node's file.

#include "tree/outsidechanges.h"

#include <gtest/gtest.h>

namespace {

using OutsideChanges::ForTree;
using OutsideChanges::ForView;

// Builds the on-disk snapshot that forView compares with what the view last read, so each table
// row fits on one line.
ContentGuard::Disk disk(bool exists, bool readable, const QByteArray &bytes)
{
    ContentGuard::Disk d;
    d.exists = exists;
    d.readable = readable;
    d.bytes = bytes;
    return d;
}

// The view last read "read", and each row pairs whether the user has typed since with what the
// disk holds now. Equal bytes give Nothing even after typing. Other bytes give Take when untouched
// and Ask when typed. A missing file gives Deleted whether or not the user typed. A file that
// exists but cannot be read gives Nothing. Empty bytes still differ from "read", so they give
// Take.
TEST(OutsideDecisions, ForAView)
{
    struct Row {
        const char *what;
        bool edited;
        ContentGuard::Disk disk;
        ForView expected;
    };
    const Row rows[] = {
        {"unchanged, untouched", false, disk(true, true, "read"), ForView::Nothing},
        {"unchanged, typed", true, disk(true, true, "read"), ForView::Nothing},
        {"changed, untouched", false, disk(true, true, "theirs"), ForView::Take},
        {"changed, typed", true, disk(true, true, "theirs"), ForView::Ask},
        {"deleted, untouched", false, disk(false, true, {}), ForView::Deleted},
        {"deleted, typed", true, disk(false, true, {}), ForView::Deleted},
        {"unreadable now", true, disk(true, false, {}), ForView::Nothing},
        {"emptied, untouched", false, disk(true, true, {}), ForView::Take},
    };
    // The enum is compared as int so that gtest can print both sides, and the row's text names the
    // failing case.
    for (const Row &r : rows)
        EXPECT_EQ(int(OutsideChanges::forView("read", r.edited, r.disk)), int(r.expected)) << r.what;
}

// The tree file was last read as "A\r\n", and pending means a change is still waiting to be
// written. Same bytes with a change waiting give WritePending. Other bytes give Reload, or
// KeepBoth when a change is waiting. A deleted file gives Nothing even with a change waiting.
TEST(OutsideDecisions, ForTheTreeFile)
{
    struct Row {
        const char *what;
        bool exists;
        QByteArray now;
        bool pending;
        ForTree expected;
    };
    const Row rows[] = {
        {"unchanged", true, "A\r\n", false, ForTree::Nothing},
        {"unchanged, rename pending", true, "A\r\n", true, ForTree::WritePending},
        {"changed", true, "A\r\nB\r\n", false, ForTree::Reload},
        {"both changed", true, "A\r\nB\r\n", true, ForTree::KeepBoth},
        {"deleted", false, {}, false, ForTree::Nothing},
        {"deleted, rename pending", false, {}, true, ForTree::Nothing},
    };
    for (const Row &r : rows)
        EXPECT_EQ(int(OutsideChanges::forTreeFile("A\r\n", r.exists, r.now, r.pending)), int(r.expected)) << r.what;
}

// An entry is a copy only when it has the node's stem and extension, ignoring case, with a
// ".sync-conflict-…" part or a closed parenthesis holding "conflicted copy" or 競合 between them.
// For "a.b.txt" the stem is "a.b". An empty name matches nothing.
TEST(OutsideDecisions, ConflictCopies)
{
    struct Row {
        const char *name;
        const char *entry;
        bool copy;
    };
    const Row rows[] = {
        {"memo.txt", "memo.sync-conflict-20240305-101500-ABCDEF1.txt", true},
        {"memo.txt", "memo (conflicted copy 2024-03-05 101500).txt", true},
        {"memo.txt", "memo (Bob's conflicted copy 2024-03-05).txt", true},
        {"memo.txt", "MEMO (Conflicted Copy 2024-03-05).TXT", true},
        {"memo.txt", "memo (競合 2024-03-05 101500).txt", true},
        {"memo.txt", "memo (競合コピー 2024-03-05).txt", true},
        {"README", "README.sync-conflict-20240305-101500-ABCDEF1", true},
        {"a.b.txt", "a.b.sync-conflict-20240305-101500-X.txt", true},
        // Not copies: another node's name, another extension, the file itself, a look-alike.
        {"memo.txt", "memo.txt", false},
        {"memo.txt", "memo2.sync-conflict-20240305-101500-X.txt", false},
        {"memo.txt", "memo.sync-conflict-20240305-101500-X.rtf", false},
        {"memo.txt", "memo (copy).txt", false},
        {"memo.txt", "memo (conflicted copy.txt", false},
        {"memo.txt", "other (conflicted copy 2024).txt", false},
        {"", "x", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(OutsideChanges::isConflictCopy(QString::fromUtf8(r.name), QString::fromUtf8(r.entry)), r.copy)
            << r.name << " / " << r.entry;
    // The listing is filtered in its own order. The node's file and other nodes' files are
    // dropped, so two of the four names remain.
    EXPECT_EQ(OutsideChanges::conflictCopiesOf(QStringLiteral("m.txt"),
                                               {QStringLiteral("m.txt"), QStringLiteral("m (競合 2024).txt"),
                                                QStringLiteral("n.txt"), QStringLiteral("m.sync-conflict-1.txt")}),
              QStringList({QStringLiteral("m (競合 2024).txt"), QStringLiteral("m.sync-conflict-1.txt")}));
}

} // namespace
