#pragma once
// Nothing outside the open tree's folder is ever created, written, renamed, moved,
// trashed or deleted through a node, whatever links the folder holds. Every step of the
// file layer that changes the disk (DiskFile, FsEntry, the trash, the folder walks of
// the utility library) finds the folder it acts in here: for a path below the tree's
// folder, that folder is reached from the tree's folder one name at a time, each name
// opened without following a link, and the step is then taken relative to the folder
// reached (openat, renameat, unlinkat, mkdirat). A link met on the way is followed only
// while what it names stays below the tree's folder; one that leads out of it refuses
// the step. So the rule holds at the moment of the step, on the path as the system
// resolves it then, and a folder swapped for a link meanwhile cannot send the step
// elsewhere.
//
// A link inside the tree's folder works as its target: a node below a link to a folder
// of the tree acts in that folder, a memo that is a link to another file of the tree is
// written into that file. Deleting, renaming or moving an entry acts on the entry itself,
// a link as a link.
//
// Reading is not confined: a tree may show and search what links lead to. Paths outside
// the tree's folder are acted on as named, and so is everything while no tree is open or
// an Unconfined scope lives (files the user names outside the node model: the program's
// settings and registries, an export file, a new tree file).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Beneath {

// The open tree's folder (file-system form); "" when no tree is open.
void setRoot(const QString &folder);
QString root();

// While one lives on this thread, steps are taken as named, never confined.
class Unconfined
{
public:
    Unconfined();
    ~Unconfined();
    Unconfined(const Unconfined &) = delete;
    Unconfined &operator=(const Unconfined &) = delete;
};

// Why a step was refused.
struct Refusal {
    enum Kind {
        None,
        Outside,  // a link on the way leads out of the tree's folder
        Dangling, // the last name is a link to nothing: nothing is made through it
        TreeFolder, // the step would act on the tree's folder itself
    };
    Kind kind = None;
    QString link; // the link met (the tree's folder for TreeFolder), file-system form

    explicit operator bool() const { return kind != None; }
    // A sentence for a message box, naming the link.
    QString text() const;
    // The same in short, for the "(reason)" of a larger sentence.
    QString reason() const;
};

// How the last name of a path is taken.
enum class Last {
    Entry,    // the entry itself, a link as a link: making, deleting, renaming
    Followed, // what a link there leads to: writing a file's content. A link that leads
              // to nothing is refused, so that nothing is ever made through one.
};

// The folder a step acts in, open, and the name the step takes in it.
class Place
{
public:
    Place() = default;
    ~Place();
    Place(Place &&other) noexcept;
    Place &operator=(Place &&other) noexcept;
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

    bool ok() const { return m_folder >= 0; }
    // A descriptor of the folder (opened with O_PATH: for the *at calls, fstat and
    // opening "." again); -1 when refused or not found.
    int folder() const { return m_folder; }
    const QByteArray &name() const { return m_name; }
    // The path of the entry as reached (links inside the tree's folder followed).
    const QString &path() const { return m_path; }
    const Refusal &refusal() const { return m_refusal; }
    // The errno of a folder that could not be reached (0 when refused or ok).
    int error() const { return m_error; }

private:
    friend Place resolve(const QString &, Last);
    int m_folder = -1;
    QByteArray m_name;
    QString m_path;
    Refusal m_refusal;
    int m_error = 0;
};

// The place of a step on `path` (a file-system path).
Place resolve(const QString &path, Last last = Last::Entry);

// A descriptor (O_PATH) of the folder at `path` itself, the tree's folder included,
// reached as the folder of a step is: the place a walk that writes into a folder starts
// from. -1 with errno set when it is refused (*refusal says why), missing or no folder.
int openFolder(const QString &path, Refusal *refusal);

// The refusal a step on `path` would meet now; for commands of several steps, which
// refuse before the first one, and for telling the user that a node leads outside.
Refusal refusalFor(const QString &path, Last last = Last::Entry);

// Tells the user of a refused step (a message box through the UI port), counts it and
// leaves errno at EXDEV, the error the system gives for a step refused the same way.
void tell(const Refusal &refusal);

// Notes whether a refusal was told on this thread while it lives, so that a caller
// neither reports the same failure a second time nor tries another way round.
class Watch
{
public:
    Watch();
    bool refused() const;

private:
    quint64 m_start;
};

// The names of a path ("." and empty names dropped), for tests and the fuzz target.
QStringList namesOf(const QString &path);

} // namespace Beneath
