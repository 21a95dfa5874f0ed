#include "nodeops/namefix.h"

#include "base/beneath.h"
#include "nodeops/fsentry.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace NameFix {

namespace {

using EntryNames::How;

bool asked(const FolderDiff::NodeEntry &n, int childrenOf)
{
    return (n.how == How::Case || n.how == How::Encoding) && n.present
           && (childrenOf == WholeTree || n.parent == childrenOf);
}

// The folder now, as a descriptor the steps act in (confined to an open tree's folder);
// -1 with *why set when it cannot be reached.
int openNow(const QByteArray &folder, QString *why)
{
    const QString path = QFile::decodeName(folder);
    if (QFile::encodeName(path) != folder) {
        *why = QStringLiteral("上のフォルダーの名前が変更されていません");
        return -1;
    }
    Beneath::Refusal refusal;
    const int fd = Beneath::openFolder(path, &refusal);
    if (fd < 0)
        *why = refusal ? refusal.reason() : QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

QString whyNot(int folder, const QByteArray &to, int error)
{
    if (FsEntry::At::typeAt(folder, to) != FsEntry::Type::None)
        return QStringLiteral("同じ名前の項目があります");
    return QString::fromLocal8Bit(std::strerror(error ? error : EACCES));
}

// The side file that follows the file `from` of node `name`: the one named after the
// file on disk, else the one named after the node but for letter case or encoding.
QByteArray sideOf(int folder, const QByteArray &from, const QString &name)
{
    const QByteArray own = from + ".TMEM";
    if (FsEntry::At::typeAt(folder, own) != FsEntry::Type::None)
        return own;
    EntryNames::Folder lookup(folder);
    const EntryNames::Found f = lookup.find(name + QStringLiteral(".TMEM"), true);
    return f.how == How::Case || f.how == How::Encoding ? f.disk : QByteArray();
}

} // namespace

int count(const QList<FolderDiff::NodeEntry> &entries)
{
    int n = 0;
    for (const FolderDiff::NodeEntry &e : entries)
        n += asked(e, WholeTree) ? 1 : 0;
    return n;
}

QList<Step> run(const QList<FolderDiff::NodeEntry> &entries, bool rename, int childrenOf)
{
    QList<Step> steps;
    // Where each folder node's children are on disk now, after the renames made so far.
    QHash<int, QByteArray> childrenNow;
    auto folderNow = [&](const FolderDiff::NodeEntry &n) {
        return n.parent < 0 ? n.fsFolder : childrenNow.value(n.parent);
    };
    for (const FolderDiff::NodeEntry &n : entries) {
        const QByteArray folder = folderNow(n);
        QByteArray nameNow = n.disk;
        if (asked(n, childrenOf) && !folder.isEmpty()) {
            const QByteArray to = QFile::encodeName(n.name);
            Step step{n.index, n.folderPath, n.disk, n.name, false, false, {}};
            QString why;
            const int fd = openNow(folder, &why);
            const QByteArray side = fd >= 0 && !n.folder ? sideOf(fd, n.disk, n.name) : QByteArray();
            Step sideStep{n.index, n.folderPath, side, n.name + QStringLiteral(".TMEM"), true, false, {}};
            if (!rename) {
                steps.append(step);
                if (!side.isEmpty())
                    steps.append(sideStep);
            } else if (fd < 0) {
                step.error = why;
                steps.append(step);
            } else {
                step.done = FsEntry::At::rename(fd, n.disk, fd, to);
                if (!step.done)
                    step.error = whyNot(fd, to, errno);
                const bool sideTried = step.done && !side.isEmpty();
                if (sideTried) {
                    const QByteArray sideTo = QFile::encodeName(sideStep.to);
                    sideStep.done = FsEntry::At::rename(fd, side, fd, sideTo);
                    if (!sideStep.done) {
                        sideStep.error = whyNot(fd, sideTo, errno);
                        // The file and its comment are one: the file takes its old name back.
                        if (FsEntry::At::rename(fd, to, fd, n.disk)) {
                            step.done = false;
                            step.error = QStringLiteral("コメントファイルの名前を変更できません");
                        }
                    }
                }
                if (step.done)
                    nameNow = to;
                steps.append(step);
                if (sideTried)
                    steps.append(sideStep);
            }
            if (fd >= 0)
                ::close(fd);
        }
        if (n.folder && !folder.isEmpty())
            childrenNow.insert(n.index, n.name.isEmpty() ? folder : folder + nameNow + '/');
    }
    return steps;
}

} // namespace NameFix
