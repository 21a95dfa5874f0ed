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
