#pragma once
// Whether a node command may delete or rename a file: a file that another program holds
// is refused, as a file system that locks open files would refuse it. Read-only files
// are not held: deleting one is the utility library's job (it makes the file writable
// first), and a rename never needs write permission on the file.
//
// The look never blocks: the open files of other processes are found through what the
// system says of each descriptor (/proc/<pid>/fd and fdinfo), never by looking up the
// files they name, so a hung network mount cannot stop it; and it ends after a bounded
// time. What cannot be answered at once (another user's processes, which cannot be looked
// into, and whatever is left when the time is up) counts as not holding the file: the
// command goes on, as it would on a file system that does not lock open files.

#include <QString>

#include <chrono>

struct HeldAnswer {
    bool held = false;
    bool complete = true; // false: the time ran out before every process was looked at
};

// The look with its time bound.
HeldAnswer fileHeldWithin(const QString &fsPath, std::chrono::milliseconds bound);

// True when a file (not a folder, not a link) is open in another process, or another
// open file holds a lock on it (flock, or a record lock of any process). Looks for at
// most `bound` (a quarter of a second); when the time runs out first, the user is told
// that the file is taken as not held, and the command goes on.
bool FileHeld(const QString &fsPath, std::chrono::milliseconds bound = std::chrono::milliseconds(250));
