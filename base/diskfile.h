#pragma once
// Reading and writing whole files. Writes go to a temporary file beside the target, are
// forced to the disk (file, then folder) and replace it only when complete, so a crash, a
// kill, a power cut or a full disk leaves the previous file whole; an existing file keeps
// its permissions, and a read-only one is refused. In an open tree's folder a write
// never leaves that folder through a link (base/beneath.h).

#include <QByteArray>
#include <QString>

class QFile;

namespace DiskFile {

struct ReadResult {
    QByteArray bytes;
    bool ok = false;
    QString error; // a sentence naming the file when !ok
};

// The whole file. Only a regular file is read (see openRegular).
ReadResult read(const QString &path);

// The same into `bytes`, which keeps its room for the next file (for a caller that reads
// file after file). False with a sentence naming the file in *error; *notAFile then says
// whether nothing is there or it is not a regular file (which a walk passes over).
bool readInto(const QString &path, QByteArray &bytes, QString *error, bool *notAFile = nullptr);

// Opens a file for reading, following links, when it is a regular file. Anything else
// (a pipe, a device, a socket, a folder) is refused at once with a sentence naming the
// file in *error: opening a pipe waits for a writer and reading a device may never end,
// and a link named like a picture or a memo can point at either.
bool openRegular(QFile &file, const QString &path, QString *error);

// Writes the bytes; false with a sentence naming the file in *error on failure. A link is
// written through to the file it names; below the open tree's folder only when that
// file is in the tree's folder too, and never when it names nothing (the sentence then
// names the link). A file outside that already holds these bytes is left as it is and
// counts as written.
bool writeAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A new version of a file made piece by piece, for output too large to hold at once:
// the same steps as writeAtomic (a temporary file beside the target, forced to the disk,
// then put in its place), with the target's present bytes first when wanted. A writer
// that is not committed leaves the target as it was.
class AtomicWriter
{
public:
    explicit AtomicWriter(const QString &path);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter &) = delete;
    AtomicWriter &operator=(const AtomicWriter &) = delete;

    // False (error() says why) once a step has failed; every later step then fails too.
    bool ok() const { return m_error.isEmpty(); }
    // Refused because a link on the way leads out of the open tree's folder.
    bool refusedOutside() const { return m_refusedOutside; }
    QString error() const { return m_error; }
    // Starts the new version with the bytes the file holds now (nothing when there is no
    // file), shared with it or copied inside the kernel where the file system can, never
    // read into memory whole.
    bool copyCurrent();
    bool write(const char *data, qsizetype size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Bytes written since the start (not counting copyCurrent).
    qsizetype written() const { return m_written; }
    // Forces the new version to the disk; it is not in place yet.
    bool finish();
    // Puts the new version in place (finishing it first). With keepPrevious the version it
    // replaces stays reachable until restorePrevious() brings it back or the writer ends.
    bool commit(bool keepPrevious = false);
    bool restorePrevious();

private:
    bool fail(const QString &why);
    bool abandon(int error);
    void dropPrevious();

    QString m_path;
    QString m_error;
    bool m_refusedOutside = false;
    int m_folder = -1;   // the folder the file is written in (a link's target's)
    QByteArray m_name;   // the file's name in it
    QByteArray m_tmp;    // the temporary file while it is not in place
    int m_fd = -1;
    qsizetype m_written = 0;
    bool m_keptPrevious = false;
    bool m_hadPrevious = false;
    QByteArray m_previous; // the replaced version's second name
};

// True when `name` has the form of writeAtomic's temporary files (".memo.txt.k3x9qa": a
// dot, the target's name, a dot and six lower-case letters or digits); *target then gets
// the target's name. A write killed half way leaves such a file beside its target.
bool isTemporaryName(const QString &name, QString *target = nullptr);

// Forces a folder's entries (a rename or a new file in it) to the disk: by its path, or
// through a descriptor of it (one opened with O_PATH will do).
bool flushFolder(const QString &folder);
bool flushFolderAt(int folder);
// While one of these lives (on this thread), single copies skip their own flushes; the
// outermost one flushes the whole file system of `folder` at its end instead. Copying a
// folder of many files is then one flush, not one per file, and everything is on the
// disk before the caller goes on (for a move: before the source is deleted).
class FlushBatch
{
public:
    explicit FlushBatch(const QString &folder);
    ~FlushBatch();
    FlushBatch(const FlushBatch &) = delete;
    FlushBatch &operator=(const FlushBatch &) = delete;
    // True while a batch is open: the caller's own flush can wait for its end.
    static bool active();

private:
    QString m_folder;
};

// Writes every byte to the descriptor, in pieces of 64 KB, each a step the fault seam may
// fail (as a full disk fails part way); false on the first error.
bool writeAll(int fd, const char *data, qsizetype size);

// Encodes text to Shift-JIS and writes it atomically. Text that Shift-JIS cannot hold
// is refused (nothing written) with an error naming the characters.
bool writeText(const QString &path, const QString &text, QString *error = nullptr);

} // namespace DiskFile
