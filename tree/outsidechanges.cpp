/*
 * Turns a detected outside change into an action, with no state and no I/O. forView compares the
 * bytes a view was filled from with what is on disk now, and forTreeFile compares the tree file's
 * known bytes with its current bytes. isConflictCopy matches names that sync tools give conflict
 * copies, and conflictCopiesOf filters a folder listing with it.
 */
#include "tree/outsidechanges.h"

namespace OutsideChanges {

ForView forView(const QByteArray &original, bool edited, const ContentGuard::Disk &disk)
{
    // Deletion is checked first; an unreadable file counts as unchanged, so a failed read never
    // replaces the view.
    if (!disk.exists)
        return ForView::Deleted;
    if (!disk.readable || disk.bytes == original)
        return ForView::Nothing;
    return edited ? ForView::Ask : ForView::Take;
}

ForTree forTreeFile(const QByteArray &known, bool exists, const QByteArray &now, bool pending)
{
    // A missing tree file needs nothing now, whatever is pending.
    if (!exists)
        return ForTree::Nothing;
    if (now == known)
        return pending ? ForTree::WritePending : ForTree::Nothing;
    return pending ? ForTree::KeepBoth : ForTree::Reload;
}

bool isConflictCopy(const QString &name, const QString &entry)
{
    // A copy needs a non-empty marker, so the entry must be longer than the name.
    if (name.isEmpty() || entry.size() <= name.size())
        return false;
    // The marker goes between the name's stem and its extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // With dot > 0, a name like ".memo" is all stem with no extension. For "memo.txt" and "memo
    // (conflicted copy 2024-03-05).txt", the stem is "memo", the extension ".txt", and the marker
    // " (conflicted copy 2024-03-05)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    if (!entry.startsWith(stem, Qt::CaseInsensitive) || !entry.endsWith(ext, Qt::CaseInsensitive))
        return false;
    const QString marker = entry.mid(stem.size(), entry.size() - stem.size() - ext.size());
    if (marker.startsWith(QStringLiteral(".sync-conflict-"), Qt::CaseInsensitive))
        return true;
    if (!marker.startsWith(QStringLiteral(" (")) || !marker.endsWith(u')'))
        return false;
    return marker.contains(QStringLiteral("conflicted copy"), Qt::CaseInsensitive)
        || marker.startsWith(QStringLiteral(" (競合"));
}

QStringList conflictCopiesOf(const QString &name, const QStringList &entries)
{
    QStringList out;
    for (const QString &entry : entries)
        if (isConflictCopy(name, entry))
            out.append(entry);
    return out;
}

} // namespace OutsideChanges
