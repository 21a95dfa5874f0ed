#pragma once
// What the window does when another program changes what it shows: a node's file under
// its view, the tree file, the files beside a node. The window watches the folders and
// asks here; nothing here touches a widget or the disk.

#include "tree/contentguard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace OutsideChanges {

// For a view filled from `original`, now that the file is as `disk` says.
enum class ForView {
    Nothing, // the file still holds what the view was filled from (or cannot be read now)
    Take,    // the view is untouched: it shows the file's new content
    Ask,     // the user typed too: the user chooses now, as at a conflicting save
    Deleted, // the file is gone: the view keeps its text and the user is told
};
ForView forView(const QByteArray &original, bool edited, const ContentGuard::Disk &disk);

// For the tree file last read or written as `known`, now that it holds `now` (`exists`
// false: it is gone), with a change of the tree (a rename for the timer) `pending` or not.
enum class ForTree {
    Nothing,      // unchanged and nothing pending, or gone (the next write makes it again)
    WritePending, // unchanged on disk: the pending change is written now
    Reload,       // changed on disk, nothing pending: read again in place
    KeepBoth,     // both changed: the other version is kept beside, the tree on screen written
};
ForTree forTreeFile(const QByteArray &known, bool exists, const QByteArray &now, bool pending);

// Whether `entry` is a copy a sync tool made of `name` when two machines changed it:
// "memo.sync-conflict-20240305-101500-ABCDEF1.txt", "memo (conflicted copy 2024-03-05).txt",
// "memo (Bob's conflicted copy 2024-03-05).txt", "memo (競合 2024-03-05 101500).txt".
bool isConflictCopy(const QString &name, const QString &entry);
// Those of `entries` (names in one folder) that are conflict copies of `name`.
QStringList conflictCopiesOf(const QString &name, const QStringList &entries);

} // namespace OutsideChanges
