#pragma once
// Temporary files that a write or a copy killed half way left beside their target. They are
// hidden, so the user never sees them, but they take room and stay for good; the program
// removes its own, and nothing else, from the folders it looks at anyway: the program's own
// folders at start, the tree's folder when a tree is opened, a folder when it is repaired.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Leftovers {

// Removes from `folder` (not below it) what the program's own writes and copies left: an
// entry named as DiskFile::writeAtomic names its temporary files, found beside a file of the
// name it was for, or as FsEntry::copyFile names a copy in the making; a regular file (a copy
// of a link may be a link), this user's, unchanged for an hour, so that a write still running
// in another instance keeps its file. Returns the paths removed.
QStringList removeIn(const QString &folder);

// For tests: the moment taken as now (an invalid one: the clock).
void setNowForTests(const QDateTime &now);

} // namespace Leftovers
