#include "nodeops/dropimport.h"

#include "base/globals.h"
#include "base/sjiscodec.h"
#include "nodeops/fsentry.h"
#include "nodeops/functionu.h"
#include "tree/nodepath.h"
#include "tree/treefile.h"

#include <QFileInfo>
#include <QSet>

namespace {

struct Item {
    QString path; // without a final "/"
    QString name;
    QStringList inside; // a folder's content, as DirListAll gives it
};

QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The tree file can hold the name and the node's path stays inside its folder.
bool storable(const QString &name)
{
    return nameFitsTreeFile(name) && NodePaths::isSafeName(name);
}

QByteArray lineOf(const QByteArray &indent, int deeper, const QString &name)
{
    return indent + QByteArray(deeper, '\t') + Sjis::encode(name).bytes;
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    return !path.isEmpty() && !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

} // namespace

DropImportResult importDropped(const QStringList &dropped, const QString &destFolder, const QByteArray &treeBytes,
                               int anchor)
{
    DropImportResult result;
    result.treeBytes = treeBytes;
    QList<QByteArray> lines = splitTreeFileLines(Sjis::beforeNul(treeBytes));
    if (anchor < 0 || anchor >= lines.size())
        return result;
    const QByteArray &anchorLine = lines.at(anchor);
    qsizetype indentLength = 0;
    while (indentLength < anchorLine.size() && (anchorLine.at(indentLength) == '\t' || anchorLine.at(indentLength) == ' '))
        ++indentLength;
    const QByteArray indent = anchorLine.left(indentLength);

    // Which items come in is settled before anything is copied, in the dropped order:
    // the first item to take a name has it.
    const QString destCanonical = QFileInfo(destFolder).canonicalFilePath();
    QList<Item> folders, files;
    QSet<QString> seen;  // paths, so that an item dropped twice counts once
    QSet<QString> taken; // names this drop brings in
    for (const QString &raw : dropped) {
        Item item;
        item.path = withoutFinalSlash(raw);
        item.name = item.path.mid(item.path.lastIndexOf(u'/') + 1);
        if (item.name.isEmpty() || seen.contains(item.path))
            continue;
        seen.insert(item.path);
        if (FsEntry::typeAt(destFolder + item.name) != FsEntry::Type::None)
            continue;
        const bool folder = DExist(item.path);
        if (folder && isSameOrInside(destCanonical, QFileInfo(item.path).canonicalFilePath())) {
            result.intoItself.append(item.path);
            continue;
        }
        bool ok = storable(item.name);
        if (folder && ok) {
            // A folder holding a name the tree file cannot store is left out whole.
            WorkList.clear();
            DirListAll(item.path + u'/', true);
            item.inside = WorkList;
            WorkList.clear();
            for (qsizetype i = 0; ok && i < item.inside.size(); ++i)
                ok = storable(item.inside.at(i).mid(item.inside.at(i).lastIndexOf(u'/') + 1));
        }
        if (!ok) {
            result.unstorable.append(item.path);
            continue;
        }
        if (taken.contains(item.name)) {
            result.sameName.append(item.path);
            continue;
        }
        taken.insert(item.name);
        (folder ? folders : files).append(item);
    }

    QList<QByteArray> folderLines, fileLines;
    for (const Item &f : folders) {
        const QString made = destFolder + f.name;
        if (!MkDirChk(made)) {
            result.notCopied.append(made); // nothing of this drop is there; nothing to copy into
            continue;
        }
        result.made.append(made);
        folderLines.append(lineOf(indent, 0, f.name));
        XCopy(f.path + u'/', made + u'/');
        const qsizetype skip = f.path.size() + 1;
        for (const QString &p : f.inside) {
            const QString rest = p.mid(skip); // the path inside the dropped folder
            folderLines.append(lineOf(indent, 1 + int(rest.count(u'/')), rest.mid(rest.lastIndexOf(u'/') + 1)));
        }
    }
    for (const Item &f : files) {
        const QString copy = destFolder + f.name;
        if (FunctionUDetail::patCopy(f.path, copy, true) == FuDone) {
            result.made.append(copy);
        } else if (QFileInfo::exists(f.path) && FsEntry::typeAt(copy) == FsEntry::Type::None) {
            result.notCopied.append(copy);
            continue;
        }
        fileLines.append(lineOf(indent, 0, f.name));
    }

    result.added = int(folderLines.size() + fileLines.size());
    if (result.added == 0)
        return result;
    QList<QByteArray> out = lines.mid(0, anchor);
    out += folderLines;
    out += fileLines;
    out += lines.mid(anchor);
    result.treeBytes.clear();
    for (const QByteArray &line : out)
        result.treeBytes += line + "\r\n";
    return result;
}

bool takeBackImport(const QStringList &made)
{
    bool all = true;
    for (qsizetype i = made.size() - 1; i >= 0; --i) {
        const QString &path = made.at(i);
        const bool removed = FsEntry::typeAt(path) == FsEntry::Type::Folder
            ? XDel(path + u'/') == FuDone
            : FunctionUDetail::patDel(path, true) == FuDone; // a copy of a read-only file is read-only too
        all = all && removed;
    }
    return all;
}
