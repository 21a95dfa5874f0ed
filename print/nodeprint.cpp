/*
 * Turns a node's files into a report painter, and a painter into a PDF file. fillFromFiles fills
 * one of the two reports and returns a painter that holds that report by reference, so the report
 * must outlive the painter. writePdf then draws into memory and writes the file once.
 */
#include "print/nodeprint.h"

#include "base/appsettings.h"
#include "base/diskfile.h"
#include "print/pdfdevice.h"
#include "print/pdftextmap.h"
#include "print/picturereport.h"
#include "print/textreport.h"
#include "tree/commentheader.h"
#include "tree/guardedtext.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/nodepicture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace NodePrint {

QString refusalText()
{
    return QStringLiteral("ﾉｰﾄﾞ印刷できません");
}

bool canPrint(int kind)
{
    return kind == KindMemo || kind == KindRich || kind == KindImage;
}

Painter fillFromFiles(TListF &text, TListG &picture, const AppSettings &settings, int kind,
                      const QString &fsPath, const QString &nodeName, QString *error)
{
    // The header is prepared before the refusal check, so even a refused node leaves the text
    // report with its header set.
    text.prepareHeader(settings, nodeName, QDir::toNativeSeparators(fsPath));
    // A folder or a missing file fails isFile and is refused with the same text as an unprintable
    // kind.
    if (!canPrint(kind) || !QFileInfo(fsPath).isFile()) {
        if (error)
            *error = refusalText();
        return {};
    }
    if (kind == KindImage) {
        const NodePicture loaded = loadNodePicture(fsPath, ImageTypeOf(NodePaths::extOf(QFileInfo(fsPath).fileName())));
        if (!loaded.ok()) {
            if (error)
                *error = loaded.error;
            return {};
        }
        QString comment;
        const QString side = commentFilePath(fsPath);
        // A picture without a side file prints with an empty comment; a side file that exists but
        // cannot be read stops the print.
        if (QFileInfo::exists(side)) {
            const DiskFile::ReadResult file = DiskFile::read(side);
            if (!file.ok) {
                if (error)
                    *error = file.error;
                return {};
            }
            comment = GuardedText::textOf(file.bytes);
        }
        picture.fill(nodeName, loaded.image, comment);
        return [&picture](QPagedPaintDevice *device) { return picture.print(device); };
    }
    const DiskFile::ReadResult file = DiskFile::read(fsPath);
    if (!file.ok) {
        if (error)
            *error = file.error;
        return {};
    }
    // Any kind left here other than a memo is rich text, handed over as raw bytes; only the memo
    // is decoded first.
    if (kind == KindMemo)
        text.setMemo(GuardedText::textOf(file.bytes), settings);
    else
        text.setRichText(file.bytes);
    return [&text](QPagedPaintDevice *device) { return text.print(device); };
}

bool writePdf(const Painter &painter, const QString &pdfPath, QString *error)
{
    // The whole PDF is drawn into memory first, so a failed drawing leaves nothing written at
    // pdfPath.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfDevice device(&buffer);
    device.setResolution(600);
    device.setCreator(QStringLiteral("Orvane"));
    device.setTitle(QFileInfo(pdfPath).completeBaseName());
    if (!painter(&device)) {
        if (error)
            *error = QStringLiteral("%1 に印刷できませんでした").arg(QDir::toNativeSeparators(pdfPath));
        return false;
    }
    // The text layer is corrected from the text the device recorded while drawing, and the bytes
    // are then written in one atomic step.
    return DiskFile::writeAtomic(pdfPath, PdfTextMap::corrected(buffer.data(), device.drawnText()), error);
}

} // namespace NodePrint
