#include "tree/guardedtext.h"

#include "base/diskfile.h"

#include <QFileInfo>

namespace {

QString toViewBreaks(const QString &text)
{
    QString t = Sjis::normalizeCrLf(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

QString GuardedText::textOf(const QByteArray &bytes, Form *form)
{
    const QByteArray text = Sjis::beforeNul(bytes);
    const bool utf8 = formOf(text) == Form::Utf8;
    if (form)
        *form = utf8 ? Form::Utf8 : Form::ShiftJis;
    return toViewBreaks(utf8 ? Sjis::decodeUtf8(text) : Sjis::decode(text));
}

GuardedText::Form GuardedText::formOf(const QByteArray &bytes)
{
    // Much UTF-8 also decodes as Shift-JIS and some Shift-JIS is valid UTF-8; the codec
    // decides by which reading is text, and Shift-JIS wins every doubt.
    return Sjis::readsAsUtf8(Sjis::beforeNul(bytes)) ? Form::Utf8 : Form::ShiftJis;
}

Sjis::Encoded GuardedText::bytesOf(const QString &viewText, Form form, bool bom)
{
    const QString text = Sjis::normalizeCrLf(viewText);
    if (form == Form::Utf8) {
        Sjis::Encoded out;
        out.bytes = Sjis::encodeUtf8(text, bom);
        return out;
    }
    return Sjis::encode(text);
}

bool GuardedText::load(const QString &fsPath, QString *error)
{
    clear();
    const QFileInfo info(fsPath);
    if (!info.isFile())
        return false;
    if (info.size() > MaxBytes) {
        if (error)
            *error = QStringLiteral("ファイル %1 を開けません。(%2 MB あり、編集できるのは %3 MB までです)")
                         .arg(fsPath)
                         .arg((info.size() + 1024 * 1024 - 1) / (1024 * 1024))
                         .arg(MaxBytes / (1024 * 1024));
        return false;
    }
    const DiskFile::ReadResult r = DiskFile::read(fsPath);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    loadBytes(fsPath, r.bytes);
    return true;
}

void GuardedText::loadBytes(const QString &fsPath, const QByteArray &bytes)
{
    m_guard.load(fsPath, bytes);
    m_text = textOf(bytes, &m_form);
    m_bom = m_form == Form::Utf8 && Sjis::hasUtf8Bom(bytes);
    m_shown = m_text;
}

void GuardedText::clear()
{
    m_guard.clear();
    m_form = Form::ShiftJis;
    m_bom = false;
    m_text.clear();
    m_shown.clear();
}

bool GuardedText::takeNewContentIfUntouched(const QString &viewText)
{
    if (!isLoaded() || viewText != m_shown)
        return false;
    if (QFileInfo(path()).size() > MaxBytes)
        return false; // grown beyond what a view takes: the view keeps what it shows
    ContentGuard::View view; // untouched: only the file's change matters
    const ContentGuard::Disk disk = ContentGuard::Disk::read(path());
    if (m_guard.decide(view, disk).action != ContentGuard::Action::TakeDisk)
        return false;
    loadBytes(path(), disk.bytes);
    return true;
}

OutsideChanges::ForView GuardedText::outsideChange(const QString &viewText) const
{
    if (!isLoaded())
        return OutsideChanges::ForView::Nothing;
    return OutsideChanges::forView(m_guard.original(), viewText != m_shown, ContentGuard::Disk::read(path()));
}

ContentGuard::Result GuardedText::save(const QString &viewText, const QString &what)
{
    ContentGuard::View view;
    view.edited = viewText != m_shown;
    const Sjis::Encoded encoded = bytesOf(viewText, m_form, m_bom);
    view.encodable = encoded.ok;
    view.bytes = encoded.bytes;
    // A file with a byte-order mark is not written while it is not edited: the mark is no
    // text of the view, and the file stays exactly as the program that wrote it left it.
    if (m_bom && !view.edited)
        view.bytes.clear();
    view.unencodable = encoded.unencodable;
    if (!encoded.ok)
        view.keepBytes = bytesOf(viewText, Form::Utf8).bytes;

    const ContentGuard::Result result = m_guard.save(view, what);
    if (result.outcome == ContentGuard::Outcome::ViewReplaced)
        loadBytes(m_guard.path(), result.viewBytes);
    else if (result.outcome == ContentGuard::Outcome::Written)
        m_shown = viewText; // the file now holds the view: it counts as unedited again
    return result;
}
