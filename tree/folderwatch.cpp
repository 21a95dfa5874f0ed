#include "tree/folderwatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::noteChange);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString &file) { noteChange(QFileInfo(file).absolutePath()); });
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        QSet<QString> folders;
        folders.swap(m_pending);
        if (!folders.isEmpty() && m_enabled)
            emit changed(folders);
    });
}

void FolderWatch::noteChange(const QString &folder)
{
    m_pending.insert(folder);
    m_quiet.start(); // each change of a burst puts the report off again
}

void FolderWatch::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        watchOnly({});
}

QSet<QString> FolderWatch::watched() const
{
    QSet<QString> out;
    for (const QStringList &list : {m_watcher->directories(), m_watcher->files()})
        for (const QString &path : list)
            out.insert(path);
    return out;
}

void FolderWatch::watchOnly(const QSet<QString> &folders, const QSet<QString> &files)
{
    QSet<QString> wanted;
    if (m_enabled) {
        for (const QString &folder : folders)
            if (QFileInfo(folder).isDir())
                wanted.insert(folder);
        for (const QString &file : files)
            if (QFileInfo(file).isFile())
                wanted.insert(file);
    }
    // The watcher's own lists are the truth: a file renamed over or deleted is no longer
    // watched, though it was asked for.
    const QSet<QString> now = watched();
    if (wanted == now)
        return;
    const QSet<QString> gone = now - wanted;
    if (!gone.isEmpty())
        m_watcher->removePaths(QStringList(gone.cbegin(), gone.cend()));
    const QSet<QString> added = wanted - now;
    QStringList failed;
    if (!added.isEmpty())
        failed = m_watcher->addPaths(QStringList(added.cbegin(), added.cend()));
    // One that exists and cannot be watched: the system's watches are used up.
    if (!failed.isEmpty() && !m_limitSaid) {
        m_limitSaid = true;
        emit limitReached();
    }
}
