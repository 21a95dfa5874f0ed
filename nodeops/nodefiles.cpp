#include "nodeops/nodefiles.h"

#include "base/uiport.h"
#include "nodeops/fileheld.h"
#include "nodeops/fsentry.h"
#include "nodeops/functionu.h"
#include "nodeops/nodetrash.h"
#include "tree/commentheader.h"
#include "tree/nodekind.h"

namespace NodeFiles {

bool hasComment(int kind)
{
    return kind == KindImage || kind == KindOle;
}

QString sidePath(const QString &nodeFsPath)
{
    return commentFilePath(nodeFsPath);
}

bool fileAt(const QString &fsPath)
{
    const FsEntry::Type type = FsEntry::typeAt(fsPath);
    return type != FsEntry::Type::None && type != FsEntry::Type::Folder;
}

namespace {

constexpr int NotTrashed = -2;

// The desktop's trash first, when asked for: FuDone when the entry went there, FuRefused
// when it must stay where it is (told already), else NotTrashed: the caller deletes it
// its own way.
int trashFirst(const QString &fsPath, Disposal how)
{
    if (how != Disposal::ToTrash)
        return NotTrashed;
    switch (NodeTrash::moveToTrash(fsPath)) {
    case NodeTrash::Outcome::Trashed:
        return FuDone;
    case NodeTrash::Outcome::Refused:
        return FuRefused;
    case NodeTrash::Outcome::NoTrash:
        break;
    }
    return NotTrashed;
}

} // namespace

int deleteFile(const QString &fsPath, Disposal how)
{
    // A file system that locks open files would refuse these; this one would not.
    if (FileHeld(fsPath))
        return FuNotDeleted;
    const int trashed = trashFirst(fsPath, how);
    return trashed != NotTrashed ? trashed : FunctionUDetail::patDel(fsPath, true);
}

bool deleteFolder(const QString &fsPath, Disposal how)
{
    if (FsEntry::typeAt(fsPath) == FsEntry::Type::Link)
        return deleteFile(fsPath, how) == FuDone;
    const int trashed = trashFirst(fsPath, how);
    return trashed != NotTrashed ? trashed == FuDone : RmDirChk(fsPath);
}

bool remove(int kind, const QString &fsPath, bool reportEveryKind, Disposal how)
{
    const bool comment = hasComment(kind);
    const int deleted = deleteFile(fsPath, how);
    if (deleted != FuDone) {
        // A refusal was told where it was met.
        if (deleted != FuRefused && (comment || reportEveryKind)) {
            ui().showMessage(QStringLiteral("ノードの削除に失敗しました。\r") + fsPath
                             + QStringLiteral("\r他のアプリケーションでオープンしていませんか?"));
            ui().beep();
        }
        return true;
    }
    const QString side = sidePath(fsPath);
    if (comment && fileAt(side) && deleteFile(side, how) == FuNotDeleted) {
        ui().showMessage(QStringLiteral("ノードコメントの削除に失敗しました。\r") + side
                         + QStringLiteral("\r追加コメントが残っています"));
        ui().beep();
    }
    return false;
}

bool copy(int kind, const QString &source, const QString &destination)
{
    const bool failed = FunctionUDetail::patCopy(source, destination, true) != FuDone;
    if (hasComment(kind))
        FunctionUDetail::patCopy(sidePath(source), sidePath(destination), true);
    return failed;
}

} // namespace NodeFiles
