#pragma once
// A plain-text file shown in an editable view (a memo, a comment side file): how its
// bytes become the view's text and back, with a ContentGuard so that leaving the view
// never damages the file.
//
// Files are Shift-JIS with CR LF. A file that Sjis::readsAsUtf8 takes for UTF-8
// (written by another program) is shown as UTF-8 and, when edited, saved in UTF-8 again:
// a file is always written in the encoding it was read in, with its byte-order mark
// when it had one (the view never holds the mark). The view holds
// "\n" line breaks; writing turns them into CR LF and adds none at the end.

#include "base/sjiscodec.h"
#include "tree/contentguard.h"
#include "tree/outsidechanges.h"

#include <QByteArray>
#include <QString>

class GuardedText
{
public:
    enum class Form { ShiftJis, Utf8 };

    // The view's text for file bytes (up to the first NUL, line breaks "\n"), and the
    // form the bytes are in.
    static QString textOf(const QByteArray &bytes, Form *form = nullptr);
    // Only the form textOf would find, without decoding: for readers that copy Shift-JIS
    // bytes as they are (the bulk export).
    static Form formOf(const QByteArray &bytes);
    // The file's bytes for the view's text in that form (UTF-8 with a byte-order mark
    // when `bom` is set); not ok when Shift-JIS cannot hold some character
    // (Encoded::unencodable names them).
    static Sjis::Encoded bytesOf(const QString &viewText, Form form, bool bom = false);

    // The largest file shown in an editable view. A memo is held several times over
    // (the bytes, the text, the editor's document and its undo), so a log or a dump of
    // hundreds of megabytes would take gigabytes and minutes to show; such a file is not
    // a memo to type into.
    static constexpr qint64 MaxBytes = qint64(64) * 1024 * 1024;

    // Reads the file; false when it does not exist, cannot be read or is larger than
    // MaxBytes (*error says why for the last two). After false nothing is held, so
    // nothing will be written back.
    bool load(const QString &fsPath, QString *error = nullptr);
    // Takes bytes already read from the file.
    void loadBytes(const QString &fsPath, const QByteArray &bytes);
    void clear();
    // The file was renamed or moved by the program: the view now belongs there.
    void retarget(const QString &fsPath) { m_guard.retarget(fsPath); }
    bool isLoaded() const { return m_guard.isLoaded(); }
    QString path() const { return m_guard.path(); }
    Form form() const { return m_form; }
    bool hasBom() const { return m_bom; } // a UTF-8 file that begins with a byte-order mark

    // The text to put in the view.
    QString text() const { return m_text; }
    // The text as the view holds it right after being filled (a view may turn some
    // characters into others); a view still holding it has not been edited.
    void setShown(const QString &viewText) { m_shown = viewText; }

    // When the view still holds what it was filled with and another program changed the
    // file, takes the file's new content (text() then holds it) and returns true.
    bool takeNewContentIfUntouched(const QString &viewText);

    // What the file's present state means for the view holding viewText (another
    // program changed or deleted it): see OutsideChanges::forView.
    OutsideChanges::ForView outsideChange(const QString &viewText) const;

    // Writes the view back through the guard; `what` names the node in messages.
    // After ViewReplaced, text() holds the file's new content for the view.
    ContentGuard::Result save(const QString &viewText, const QString &what);

private:
    ContentGuard m_guard;
    Form m_form = Form::ShiftJis;
    bool m_bom = false;
    QString m_text;
    QString m_shown;
};
