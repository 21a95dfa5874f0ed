#pragma once
// The desktop's trash (the freedesktop trash that file managers use) for the files and
// folders a node deletion takes away, so that a mistaken deletion is one restore away.
//
// Which trash: the home trash ($XDG_DATA_HOME/Trash) for an entry on the home's file
// system; otherwise, at the top of the entry's file system, "$top/.Trash/$uid" when
// ".Trash" is a real folder (not a link) with the sticky bit and "$uid" in it is a real
// folder owned by the user with mode 700; else "$top/.Trash-$uid", a real folder owned
// by the user with mode 700 (made so when missing). Their "files" and "info" must be
// real folders owned by the user too. Where none of them holds, there is no trash: the
// caller deletes as it did before there was one, after the confirmation it asks anyway.
// Every folder of a trash is opened without following a link, so another user of a
// shared file system cannot make deleted files go to a place of theirs.

#include <QString>

#include <functional>

namespace NodeTrash {

enum class Outcome {
    Trashed,
    NoTrash, // the entry is where it was; the caller deletes it the usual way
    Refused, // the entry is where it was, and must stay: told to the user already
};

// Moves a file, a link (as the link) or an empty folder to the trash, under the
// program's own file rules (an entry of a folder that keeps its entries stays; a folder
// that still holds anything stays: NoTrash). In an open tree's folder, an entry reached
// through a link that leads out of it is Refused (base/beneath.h). A name that is taken
// in the trash's "files", with or without its information file, is never used: the
// entry goes under the next free name.
Outcome moveToTrash(const QString &path);

// For tests: the folder taken as the top of every entry's file system, with the home
// trash left out, so that the trash folders at the top can be tried in a test folder.
// "" restores the real lookup.
void setTopFolderForTests(const QString &top);

} // namespace NodeTrash
