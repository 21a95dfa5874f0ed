/*
 * Connects a rich-text file to a QTextDocument: load or loadBytes hands the raw bytes to the
 * ContentGuard first, then fill lets Rtf::read fill the document and record whether the file was
 * RTF and what it could not keep. save writes back only an edited document, as RTF, and asks the
 * user first when the reader or the writer would drop formatting; a refusal writes the edits to a
 * separate file and leaves the original alone. takeNewContentIfUntouched and outsideChange compare
 * the guard's original bytes with the file's present state.
 */
#include "tree/guardedrichtext.h"

#include "base/diskfile.h"
#include "base/uiport.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QFileInfo>
#include <QTextDocument>

bool GuardedRichText::load(const QString &fsPath, QTextDocument *doc, QString *error)
{
    clear();
    // A missing file gives false without setting *error, and clear() has already dropped any
    // earlier file.
    if (!QFileInfo(fsPath).isFile())
        return false;
    const DiskFile::ReadResult r = DiskFile::read(fsPath);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    loadBytes(fsPath, r.bytes, doc);
    return true;
}

void GuardedRichText::loadBytes(const QString &fsPath, const QByteArray &bytes, QTextDocument *doc)
{
    // The guard takes the bytes before the reader does, so it keeps the exact original even when
    // Rtf::read drops formatting.
    m_guard.load(fsPath, bytes);
    fill(bytes, doc);
}

void GuardedRichText::fill(const QByteArray &bytes, QTextDocument *doc)
{
    const Rtf::ReadResult r = Rtf::read(bytes, doc);
    m_rtf = r.rtf;
    m_notKept = r.notKept;
}

void GuardedRichText::clear()
{
    m_guard.clear();
    m_rtf = false;
    m_notKept.clear();
}

bool GuardedRichText::takeNewContentIfUntouched(QTextDocument *doc)
{
    if (!isLoaded() || doc->isModified())
        return false;
    const ContentGuard::View untouched; // only the file's change matters
    const ContentGuard::Disk disk = ContentGuard::Disk::read(path());
    if (m_guard.decide(untouched, disk).action != ContentGuard::Action::TakeDisk)
        return false;
    // Reloading sets the guard's original to the new disk bytes, so later saves and checks compare
    // against them.
    loadBytes(path(), disk.bytes, doc);
    return true;
}

OutsideChanges::ForView GuardedRichText::outsideChange(const QTextDocument *doc) const
{
    if (!isLoaded())
        return OutsideChanges::ForView::Nothing;
    return OutsideChanges::forView(m_guard.original(), doc->isModified(), ContentGuard::Disk::read(path()));
}

GuardedRichText::Result GuardedRichText::save(QTextDocument *doc, const QString &what)
{
    Result result;
    // With nothing loaded, a default Result comes back and nothing is written.
    if (!m_guard.isLoaded())
        return result;

    ContentGuard::View view;
    view.edited = doc->isModified();
    if (!view.edited) {
        view.bytes = m_guard.original(); // never rewritten into another form
    } else {
        const Rtf::WriteResult written = Rtf::write(*doc);
        view.bytes = written.bytes;
        // The two lists are merged without duplicates: notKept {A, B} and notWritten {B, C} give
        // {A, B, C}.
        QStringList lost = m_notKept;
        for (const QString &name : written.notWritten)
            if (!lost.contains(name))
                lost.append(name);
        // The user is asked only when something would be lost; with an empty list the document is
        // written without a question.
        if (!lost.isEmpty() && !ui().askOverwriteLosingFormat(m_guard.path(), what, lost)) {
            // The file stays as it is; the user's edits go to a file beside it.
            const QString beside = ContentGuard::besidePath(m_guard.path(), QDateTime::currentDateTime());
            QString error;
            if (!DiskFile::writeAtomic(beside, written.bytes, &error)) {
                ui().reportError(error);
                // The document stays modified, so its edits still count as unsaved.
                result.guard.outcome = ContentGuard::Outcome::Failed;
                return result;
            }
            // The guard is never called on this path, so the file itself keeps its bytes; the
            // document counts as saved because its edits now live in the file beside it.
            doc->setModified(false);
            result.keptBeside = beside;
            return result;
        }
    }

    result.guard = m_guard.save(view, what);
    switch (result.guard.outcome) {
    case ContentGuard::Outcome::Written:
        if (view.edited) {
            // After writing, the file holds this program's RTF.
            m_rtf = true;
            m_notKept.clear(); // the file now holds exactly what the document says
            doc->setModified(false);
        }
        break;
    case ContentGuard::Outcome::ViewReplaced:
        // The document is refilled from the bytes the guard hands back, and m_rtf and m_notKept
        // are set again from that read.
        fill(result.guard.viewBytes, doc);
        break;
    default:
        break;
    }
    return result;
}
