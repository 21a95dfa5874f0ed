#pragma once
// Which entry of its folder a node's name stands for. Trees are made on file systems
// that ignore letter case, so a node "memo.txt" may have been saved as "Memo.TXT": when
// the exact name is not in the folder and exactly one entry there matches it ignoring
// letter case, that entry is the node's, and everything acts on it under its name on
// disk. The exact name always wins; two or more entries that match ignoring case and no
// exact one leave the node without an entry. Where nothing matches, the name stays as
// the node gives it, so that a new entry is made under the node's own name.
//
// An entry may also carry the Shift-JIS bytes of the node's name (an archive unpacked
// without converting names). Such a name cannot be given as a path of the program, so
// the node does not resolve to it; the check, the renaming of names and the folder
// repair find it here.
//
// The exact name costs one lookup; the folder is listed only when that fails, once per
// folder and lookup object.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace EntryNames {

// A name as a file system that ignores letter case compares it: Unicode case folding,
// full-width letters included (kana have no case).
QString folded(const QString &name);

enum class How {
    Exact,    // the name itself is there
    Case,     // only one entry, differing in letter case
    Encoding, // no other match, but the Shift-JIS bytes of the name are there
    None,     // nothing, or several entries that differ only in letter case
};

struct Found {
    How how = How::None;
    QByteArray disk; // the entry's name on disk (empty for None)
    bool folder = false; // the entry is a folder, or a link to one
};

// The raw listing of one folder: every name as bytes, and the names a path can carry
// by their folded form.
struct Listing {
    bool read = false;
    QSet<QByteArray> names;
    QHash<QString, QByteArray> byFolded; // an empty value: two or more names fold alike
};

// One folder, named by bytes or by an open descriptor, listed on the first lookup that
// needs more than the exact name.
class Folder
{
public:
    // A folder path in file-system bytes; an empty path is no folder.
    explicit Folder(const QByteArray &path);
    // A descriptor the caller keeps open (O_PATH will do).
    explicit Folder(int descriptor);
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool exists() const { return m_fd >= 0; }
    // The entry `name` stands for: exact, else the one entry ignoring case; with
    // `encoding`, else the entry under the name's Shift-JIS bytes.
    Found find(const QString &name, bool encoding = false);
    // The listing (read now if it was not).
    const Listing &listing();
    bool listed() const { return m_listing != nullptr; }
    // The entry `name` stands for by the listing alone (read now if it was not): for
    // walks that look up many names in one folder once it has been listed. `folder` is
    // not set.
    Found fromListing(const QString &name, bool encoding = false);

private:
    int m_fd = -1;
    bool m_own = false;
    std::unique_ptr<Listing> m_listing;
};

// The name `name` stands for in the folder `fsFolder` (file-system form, "/" at the end
// or not): the name itself when it is there or when nothing matches, else the one entry
// that matches it ignoring case.
QString resolvedName(const QString &fsFolder, const QString &name);
// The same for the last name of a path.
QString resolvedPath(const QString &fsPath);

// While one lives on this thread, the listings resolvedName makes are kept, per folder,
// for walks over a whole tree that would otherwise list a folder again for each name not
// found exactly. Only while nothing on the disk changes.
class ListingScope
{
public:
    ListingScope();
    ~ListingScope();
    ListingScope(const ListingScope &) = delete;
    ListingScope &operator=(const ListingScope &) = delete;
};

// A name on disk for a line of text: every byte that is not part of valid UTF-8 as
// "\xHH", the rest as its characters.
QString shownBytes(const QByteArray &name);

} // namespace EntryNames
