#pragma once
// Whether the user can write a file or folder, asked before a view invites typing or a
// command starts, so that what cannot be saved is shown as such instead of failing
// later. Read-only means what the whole-file writes take it to mean: no write permission
// for this process, or no owner write bit, which the program honours also when it runs
// as root (who could write anything).

#include <QString>

namespace WriteAccess {

// An existing folder in which files can be made, replaced and removed.
bool folder(const QString &path);
// A file that a whole-file write could replace (or make, when it does not exist): its
// folder can be written and, when it exists, so can the file itself.
bool file(const QString &path);

} // namespace WriteAccess
