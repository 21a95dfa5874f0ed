/*
 * Loads an image node's file and decodes it with the decoder its image type names, at full size or
 * bounded for a thumbnail. Both public loaders go through loadPicture: it maps the type to a Qt
 * format name or to the JPEG path, reads the whole file through DiskFile, decodes it, then shrinks
 * any axis that still exceeds the bound. Failures leave the image null and put a sentence naming
 * the file into NodePicture::error.
 */
#include "tree/nodepicture.h"

#include "base/diskfile.h"
#include "formats/jpegdecoder.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString failure(const QString &fsPath, const QString &why)
{
    // The path is shown with the platform's separators, and a CR sets the reason apart from the
    // line that names the file.
    return QStringLiteral("画像ファイル %1 を表示できません。\r%2").arg(QDir::toNativeSeparators(fsPath), why);
}

// Qt's own readers for bitmap, GIF and icon, held to the format the extension names.
QImage readWithQt(const QByteArray &bytes, const char *format, int *frames, QString *why)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With both detections off, a file whose content is another format fails to decode rather than
    // being shown as that format, so the extension alone decides.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    *frames = qMax(1, reader.imageCount());
    QImage image = reader.read(); // the first frame of an animation
    if (image.isNull())
        *why = reader.errorString();
    return image;
}

NodePicture loadPicture(const QString &fsPath, int imageType, const QSize &bound)
{
    NodePicture picture;
    const char *format = nullptr;
    switch (imageType) {
    case ImageBitmap: format = "bmp"; break;
    case ImageGif: format = "gif"; break;
    case ImageIcon: format = "ico"; break;
    // JPEG leaves format null: it goes through decodeJpeg rather than Qt's readers.
    case ImageJpeg: break;
    default:
        picture.error = failure(fsPath, QStringLiteral("画像の拡張子ではありません"));
        return picture;
    }

    const DiskFile::ReadResult file = DiskFile::read(fsPath);
    if (!file.ok) {
        picture.error = file.error;
        return picture;
    }
    QString why;
    if (imageType == ImageJpeg) {
        picture.image = bound.isEmpty() ? decodeJpeg(file.bytes, &why) : decodeJpegScaled(file.bytes, bound, &why);
        picture.frameCount = 1;
    } else {
        picture.image = readWithQt(file.bytes, format, &picture.frameCount, &why);
    }
    // A scaled JPEG decode may still exceed the bound, so each axis is clamped on its own: 800x300
    // in 200x200 gives 200x200, and 100x300 gives 100x200. A decoder that gives no reason gets the
    // generic one.
    if (picture.image.isNull())
        picture.error = failure(fsPath, why.isEmpty() ? QStringLiteral("形式が正しくありません") : why);
    else if (!bound.isEmpty() && (picture.image.width() > bound.width() || picture.image.height() > bound.height()))
        picture.image = picture.image.scaled(picture.image.size().boundedTo(bound), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
    return picture;
}

} // namespace

NodePicture loadNodePicture(const QString &fsPath, int imageType)
{
    // An empty QSize means no scaling at any step.
    return loadPicture(fsPath, imageType, QSize());
}

NodePicture loadNodeThumbnail(const QString &fsPath, int imageType, const QSize &bound)
{
    return loadPicture(fsPath, imageType, bound);
}

NodePicture loadNodePicture(const QString &fsPath)
{
    // The type comes from the upper-case extension of the file name alone, so "a.jpg" is looked up
    // as "JPG".
    return loadNodePicture(fsPath, ImageTypeOf(NodePaths::extOf(QFileInfo(fsPath).fileName())));
}
