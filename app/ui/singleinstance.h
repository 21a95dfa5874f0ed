#pragma once
// One running Orvane per settings file. Two starts that would write the same settings
// file exclude each other, whoever starts them and whatever their environment: the
// first holds a lock on the folder that holds the settings file and listens on a local
// socket named after that folder; a later start connects, asks the running window to
// come forward, and ends without touching any file. Only starts by the same user are
// answered (the system tells who is at the other end), and a request is answered when
// it arrives, so that nobody can keep the window waiting.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // settingsFolder is the folder of the settings file (see settingsFolder()).
    explicit SingleInstance(const QString &settingsFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The folder that holds the settings file of this program (after GlobalInit).
    static QString settingsFolder();

    // True when this process is the only instance and now listens for later starts.
    bool claim();
    // From a later start: asks the running instance to come forward.
    bool notifyRunning();
    // Stops listening and lets the next start claim: once the window has closed and
    // written everything, while the process still frees what it held.
    void release();

    QString serverName() const { return m_serverName; }

    // What a later start tells the user: its own full path, a line break, and the notice.
    static QString alreadyRunningMessage(const QString &executablePath);

signals:
    void anotherStartRequested();

private:
    void answerLater(QLocalSocket *socket);

    QString m_folder;
    QString m_serverName;
    int m_folderFd = -1; // holds the lock while this instance runs
    QLocalServer *m_server = nullptr;
};
