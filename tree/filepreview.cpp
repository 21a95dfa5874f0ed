/*
 * Builds a preview of one file from the MIME type QMimeDatabase guesses for it: the first page of
 * a PDF through a separately loaded module, a JPEG through decodeJpeg on the whole file's bytes,
 * any other image through QImageReader, and plain text as its opening part decoded by
 * GuardedText::textOf. The kind is Picture only when an image actually came out, and Text for any
 * text file, even when nothing could be read.
 */
#include "tree/filepreview.h"

#include "base/diskfile.h"
#include "tree/guardedtext.h"
#include "formats/jpegdecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLibrary>
#include <QMimeDatabase>

namespace {

// At most 64 KiB (65,536 bytes) of a text file are read for its preview.
constexpr qint64 kTextPreviewBytes = 64 * 1024;

// PDF pages are drawn by a module of their own (plugins/pdfpage), loaded at the first PDF
// shown: from the modules folder beside the program, or the build folder's for a program
// run from there (tests).
using PdfFirstPage = bool (*)(QIODevice *file, int w, int h, QImage *out);

PdfFirstPage pdfModule()
{
#ifdef ORVANE_HAVE_POPPLER
    // A static local is set up once, on the first call, so the folders are searched only once; a
    // nullptr result is kept too, so a missing module is not looked for again.
    static const PdfFirstPage draw = []() -> PdfFirstPage {
        const QStringList folders = {QCoreApplication::applicationDirPath() + QStringLiteral("/modules"),
                                     QStringLiteral(ORVANE_MODULE_BUILD_DIR)};
        for (const QString &folder : folders) {
            // QLibrary adds the platform's own file prefix and suffix to this base name.
            QLibrary module(folder + QStringLiteral("/orvane_pdfpage"));
            if (auto draw = reinterpret_cast<PdfFirstPage>(module.resolve("orvanePdfFirstPage")))
                return draw; // the module stays loaded
        }
        return nullptr;
    }();
    return draw;
#else
    return nullptr;
#endif
}

QImage pdfFirstPage(const QString &fsPath, const QSize &bound)
{
    const PdfFirstPage draw = pdfModule();
    QFile file;
    QImage page;
    // The checks run in order, so without a module the file is never opened.
    if (!draw || !DiskFile::openRegular(file, fsPath, nullptr) || !draw(&file, bound.width(), bound.height(), &page))
        return {};
    return page;
}

QString textBeginning(const QString &fsPath)
{
    QFile f;
    if (!DiskFile::openRegular(f, fsPath, nullptr))
        return {};
    QByteArray bytes = f.read(kTextPreviewBytes);
    // Only a file longer than the limit is cut: for 100,000 bytes with the last line break of the
    // first 65,536 at 65,000, 65,001 bytes are kept; with no line break after the first byte, all
    // 65,536 stay.
    if (!f.atEnd()) {
        // Cut at a line break so no character is split.
        const qsizetype lf = bytes.lastIndexOf('\n');
        if (lf > 0)
            bytes.truncate(lf + 1);
    }
    return GuardedText::textOf(bytes);
}

} // namespace

bool pdfPreviewAvailable()
{
    return pdfModule() != nullptr;
}

FilePreview previewFile(const QString &fsPath, const QSize &pageSize)
{
    FilePreview preview;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fsPath);
    // PDF and JPEG are tested before the generic "image/" prefix, so JPEGs never reach
    // QImageReader; that branch goes by name, while these follow MIME inheritance.
    if (mime.inherits(QStringLiteral("application/pdf"))) {
        preview.image = pdfFirstPage(fsPath, pageSize);
    } else if (mime.inherits(QStringLiteral("image/jpeg"))) {
        const DiskFile::ReadResult r = DiskFile::read(fsPath);
        if (r.ok)
            preview.image = decodeJpeg(r.bytes);
    } else if (mime.name().startsWith(QStringLiteral("image/"))) {
        QFile file;
        if (DiskFile::openRegular(file, fsPath, nullptr)) {
            QImageReader reader(&file);
            preview.image = reader.read();
        }
    } else if (mime.inherits(QStringLiteral("text/plain"))) {
        preview.kind = FilePreview::Kind::Text;
        preview.text = textBeginning(fsPath);
        // Returns early so that the kind stays Text even when the text is empty.
        return preview;
    }
    if (!preview.image.isNull())
        preview.kind = FilePreview::Kind::Picture;
    return preview;
}
