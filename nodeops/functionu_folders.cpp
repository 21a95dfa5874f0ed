// XCopy and XDel: copying and deleting whole folders. Both go from folder to folder by
// descriptor, each folder opened without following a link, and act on the names of the
// folder they hold open (openat, fstatat, unlinkat); links inside are entries of their
// own, copied and deleted as links. So neither routine ever leaves the folder it was
// given, also not when a folder is swapped for a link while it runs.

#include "nodeops/functionu.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/sjiscodec.h"
#include "base/uniquefd.h"
#include "base/uiport.h"
#include "nodeops/dirsearch.h"
#include "nodeops/fsentry.h"
#include "nodeops/mounttable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The form both routines want: longer than two bytes and ending with the separator.
bool folderForm(const QString &dir)
{
    return Sjis::byteLength(dir) > 2 && dir.endsWith(u'/');
}

QString withoutSlash(const QString &dir)
{
    return dir.size() > 1 && dir.endsWith(u'/') ? dir.chopped(1) : dir;
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder == u"/" ? folder : folder + u'/');
}

// Folders XDel never empties: the root, the home folder and every folder above it.
bool isProtected(const QString &dir)
{
    const QString path = QFileInfo(dir).canonicalFilePath();
    if (path.isEmpty() || path == u"/")
        return true;
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    return !home.isEmpty() && isSameOrInside(home, path);
}

const QString SameFolderMessage = QStringLiteral("同一フォルダーをXCopyしようとしています");

std::function<void(const QString &)> &afterFolderListed()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

DirSearch::Result listed(int folder, const QString &path)
{
    DirSearch::Result found = DirSearch::search(folder, QStringLiteral("*.*"), DirSearch::Want::FilesAndFolders);
    if (const auto &hook = afterFolderListed())
        hook(path);
    return found;
}

// A folder (also one a link leads to) is at the name.
bool folderAt(int folder, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(folder, name.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Copies the entries of the open folder `from` (path `src`) into the open folder `to`
// (path `dst`), as XCopy does from its step 5 on.
int copyFolderAt(int from, const QString &src, int to, const QString &dst)
{
    for (const DirSearch::Entry &e : listed(from, src).entries) {
        const QByteArray name = QFile::encodeName(e.name);
        if (e.folder) {
            // MkDirChk of the sub-folder.
            if (folderAt(to, name)) {
                ui().showMessage(dst + e.name + QStringLiteral(" は既にあります。"));
                return FuRefused;
            }
            if (!FsEntry::At::makeFolder(to, name))
                return FuRefused;
            const UniqueFd subFrom(FsEntry::At::openFolder(from, name, true));
            const UniqueFd subTo(FsEntry::At::openFolder(to, name, false));
            if (subFrom.get() < 0 || subTo.get() < 0
                || copyFolderAt(subFrom.get(), src + e.name + u'/', subTo.get(), dst + e.name + u'/') != FuDone)
                return FuFolderStepFailed;
        } else {
            // PatCopy of one name: never over something that is there.
            const FsEntry::Type there = FsEntry::At::typeAt(to, name);
            if (there != FsEntry::Type::None && there != FsEntry::Type::Folder) {
                ui().showMessage(QStringLiteral("Copy出力ファイルは既にあります"));
                return FuFileStepFailed;
            }
            if (!FunctionUDetail::copyOneAt(from, name, to, name, dst + e.name, FsEntry::Finish::NoReplace))
                return FuFileStepFailed;
        }
    }
    return FuDone;
}

// Deletes the folder `name` of the open folder `parent` with everything in it; `dir` is
// its path ending with "/".
int deleteFolderAt(int parent, const QByteArray &name, const QString &dir)
{
    const QString folder = withoutSlash(dir);
    auto cannotDelete = [&] {
        ui().showMessage(QStringLiteral("XDel ディレクトリ[ ") + folder + QStringLiteral(" ]は削除できませんでした"));
        return FuFileStepFailed;
    };
    const UniqueFd own(FsEntry::At::openFolder(parent, name, false));
    if (own.get() < 0) {
        // No longer a folder since it was listed: whatever took its place goes as an entry
        // of its own (a link as the link), never what it leads to.
        return FsEntry::At::typeAt(parent, name) == FsEntry::Type::Folder || !FunctionUDetail::deleteOneAt(parent, name)
                   ? cannotDelete()
                   : FuDone;
    }
    for (const DirSearch::Entry &e : listed(own.get(), dir).entries) {
        const QByteArray entry = QFile::encodeName(e.name);
        if (e.folder) {
            if (deleteFolderAt(own.get(), entry, dir + e.name + u'/') != FuDone)
                return FuFolderStepFailed;
        } else if (!FunctionUDetail::deleteOneAt(own.get(), entry)) {
            ui().showMessage(QStringLiteral("XDel ファイル[ ") + dir + e.name + QStringLiteral(" ]は削除できませんでした"));
            return FuFileStepFailed;
        }
    }
    // The root of a mounted file system (a drive) is emptied but kept.
    if (MountTable::isMountPoint(folder))
        return FuDone;
    return FsEntry::At::removeFolder(parent, name) ? FuDone : cannotDelete();
}

} // namespace

void FunctionUDetail::setAfterFolderListed(std::function<void(const QString &folder)> hook)
{
    afterFolderListed() = std::move(hook);
}

int XCopy(const QString &src, const QString &dst)
{
    if (src == dst) {
        ui().showMessage(SameFolderMessage);
        return FuRefused;
    }
    if (!DExist(src)) {
        ui().showMessage(QStringLiteral("XCopy入力フォルダー ") + src + QStringLiteral(" なし"));
        return FuRefused;
    }
    if (!DExist(dst)) {
        ui().showMessage(QStringLiteral("xCopy出力フォルダー ") + dst + QStringLiteral(" なし"));
        return FuRefused;
    }
    if (!folderForm(src) || !folderForm(dst))
        return FuBadArgument;
    // A copy into the folder itself or below it would copy its own copy without end.
    if (isSameOrInside(QFileInfo(dst).canonicalFilePath(), QFileInfo(src).canonicalFilePath())) {
        ui().showMessage(SameFolderMessage);
        return FuRefused;
    }

    // The copy goes into the destination folder as reached now; the source is only read.
    Beneath::Refusal refusal;
    const UniqueFd to(Beneath::openFolder(dst, &refusal));
    if (refusal) {
        Beneath::tell(refusal);
        return FuRefused;
    }
    const UniqueFd from(::open(QFile::encodeName(src).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (to.get() < 0 || from.get() < 0)
        return FuRefused;
    // Every copied file is on the disk when the outermost XCopy returns: one flush of the
    // destination's file system instead of one per file.
    const DiskFile::FlushBatch flush(dst);
    return copyFolderAt(from.get(), src, to.get(), dst);
}

int XDel(const QString &dir)
{
    if (!DExist(dir)) {
        ui().showMessage(QStringLiteral("XDel入力フォルダー[ ") + dir + QStringLiteral(" ]なし"));
        return FuRefused;
    }
    const QString folder = withoutSlash(dir);
    const QString cannotDeleteFolder = QStringLiteral("XDel ディレクトリ[ ") + folder + QStringLiteral(" ]は削除できませんでした");
    if (!folderForm(dir)) {
        ui().showMessage(QStringLiteral("XDel入力フォルダー不正[ ") + dir + QStringLiteral(" ]"));
        return FuBadArgument;
    }
    const Beneath::Place place = Beneath::resolve(folder);
    if (place.refusal()) {
        Beneath::tell(place.refusal());
        return FuRefused;
    }
    if (!place.ok()) {
        ui().showMessage(cannotDeleteFolder);
        return FuFileStepFailed;
    }
    // A link to a folder is removed as the link; what it points to is not touched.
    if (FsEntry::At::typeAt(place.folder(), place.name()) == FsEntry::Type::Link) {
        if (FsEntry::At::removeFile(place.folder(), place.name()))
            return FuDone;
        ui().showMessage(cannotDeleteFolder);
        return FuFileStepFailed;
    }
    if (isProtected(dir)) {
        ui().showMessage(QStringLiteral("XDel入力フォルダー不正[ ") + dir + QStringLiteral(" ]"));
        return FuBadArgument;
    }
    return deleteFolderAt(place.folder(), place.name(), dir);
}
