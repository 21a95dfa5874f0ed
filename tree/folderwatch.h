#pragma once
// Watches a few folders for another program's changes and reports them together.
//
// Folders, not files: a program that saves by writing a temporary file and renaming it
// over the old one leaves a watched file's watch on the old, gone file, while the folder
// sees the rename. A file written in place is seen only by a watch on the file itself,
// so the few files on screen are watched too (and again after each rename). A burst of changes (a sync tool writing several files, an editor's
// temporary file, write and rename) is reported once, a short time after it went quiet.

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

class FolderWatch : public QObject
{
    Q_OBJECT

public:
    explicit FolderWatch(QObject *parent = nullptr);

    // Watches exactly these folders and files from now on (absolute paths; those that do
    // not exist are left out). Cheap when nothing changed.
    void watchOnly(const QSet<QString> &folders, const QSet<QString> &files = {});
    // What is watched now.
    QSet<QString> watched() const;
    // Off: nothing is watched or reported (a program checking only when it writes).
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // How long a burst must be quiet before it is reported.
    static constexpr int QuietMs = 150;

signals:
    // The folders in which something was made, removed, renamed or written since the last
    // report (a watched file's change counts for its folder).
    void changed(const QSet<QString> &folders);
    // The system would not watch a folder more (its limit of watches is reached); sent once.
    void limitReached();

private:
    void noteChange(const QString &folder);

    QFileSystemWatcher *m_watcher = nullptr;
    QSet<QString> m_pending;
    QTimer m_quiet;
    bool m_enabled = true;
    bool m_limitSaid = false;
};
