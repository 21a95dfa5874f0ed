/*
 * Decides a node's kind from one stat of its path and its upper-case extension, checking in a
 * fixed order: existence, folder, registered memo extensions, RTF, picture types, and everything
 * else as OLE.
 */
#include "tree/nodekind.h"

#include "base/globals.h"

#include <QFile>

#include <sys/stat.h>

int NodeKindOf(const QString &fsPath, const QString &upperExt, const QStringList &memoExts)
{
    if (fsPath.isEmpty())
        return KindUnknown;
    // One node on its own; whole trees are classified through PreorderKinds.
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder, and a broken link
    // counts as not found.
    const bool found = ::stat(QFile::encodeName(fsPath).constData(), &st) == 0;
    return NodeKindOfEntry(found, found && S_ISDIR(st.st_mode), upperExt, memoExts);
}

int NodeKindOfEntry(bool found, bool isFolder, const QString &upperExt, const QStringList &memoExts)
{
    if (!found)
        return KindUnknown;
    if (isFolder)
        return KindFolder;
    // Memo extensions are matched exactly and before "RTF", so a list that holds "RTF" makes such
    // files memos.
    for (const QString &ext : memoExts)
        if (ext == upperExt)
            return KindMemo;
    if (upperExt == u"RTF")
        return KindRich;
    if (ImageTypeOf(upperExt) != ImageNone)
        return KindImage;
    // A file with no extension, or one no test above knows, is an OLE object.
    return KindOle;
}

int NodeTypeSet(const QString &fsPath, const QString &upperExt)
{
    return NodeKindOf(fsPath, upperExt, MemoExtList);
}

int ImageTypeOf(const QString &upperExt)
{
    if (upperExt == u"BMP")
        return ImageBitmap;
    // Three spellings of the JPEG extension lead to the same decoder.
    if (upperExt == u"JPEG" || upperExt == u"JPG" || upperExt == u"JPE")
        return ImageJpeg;
    if (upperExt == u"GIF")
        return ImageGif;
    if (upperExt == u"ICO")
        return ImageIcon;
    return ImageNone;
}
