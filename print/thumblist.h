#pragma once
// ThumbList: the pictures of one folder as thumbnails, in the order the folder is
// listed. Each picture is kept at thumbnail size only (a JPEG is decoded scaled down),
// so a folder of large photos does not fill the memory. A file with a picture
// extension that cannot be decoded keeps its entry with an empty picture.
//
// The folder is listed at once and the pictures are decoded on worker threads, first
// entries first; each arrives on the list's own thread with pictureReady, so a grid
// can show its first cells while the rest are still being decoded.

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>

struct AppSettings;

struct ThumbEntry {
    QString path;        // the file-system path of the picture file
    int imageType = 0;
    QImage picture;      // null until decoded, and when the file could not be decoded
    bool loaded = false; // decoded (or found undecodable) at least once
    QString name() const;
};

class ThumbList : public QObject
{
    Q_OBJECT

public:
    explicit ThumbList(QObject *parent = nullptr);
    // Pictures still being decoded are dropped; the destructor waits only for those a
    // worker has started.
    ~ThumbList() override;

    // Empties the list; pictures still being decoded are dropped.
    void clear();
    // Empties the list, then adds every picture file of the folder (a file-system path
    // ending with "/") and starts decoding them, each to be kept at most `keep` on each
    // axis. Other files, comment side files included, are skipped. Nothing is ever
    // written into the folder. Returns the count.
    int start(const QString &folderFsPath, const QSize &keep);
    // start, then waits until every picture is in.
    int fill(const QString &folderFsPath, const QSize &keep);
    // Reads the same files again when `keep` is larger than the size they are kept at
    // on either axis (a larger cell size was chosen); else does nothing. The pictures
    // kept so far stay until their larger copies arrive.
    void reload(const QSize &keep);
    // Waits until every picture started is decoded and in the list.
    void waitForPictures();
    // Pictures started and not yet in the list.
    bool loading() const { return m_pending > 0; }

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const ThumbEntry &at(int i) const { return m_entries.at(i); }
    QSize keepSize() const { return m_keep; }

    // The size pictures are kept at: the largest cell the settings can ask for on each
    // axis, so switching sizes never needs the files again and no cell is drawn from
    // fewer pixels than it shows; at most 512 on each axis, so a folder of pictures
    // stays small in memory whatever size is typed.
    static QSize keepSizeFor(const AppSettings &settings);

signals:
    // The picture of entry `index` is in the list (possibly null: undecodable).
    void pictureReady(int index);

private:
    struct Decoded {
        int generation;
        int index;
        QImage picture;
    };
    void decodeAll();
    void deliver();

    QList<ThumbEntry> m_entries;
    QSize m_keep;
    int m_pending = 0;
    // Work of an earlier fill, reload or clear is dropped by its generation.
    std::atomic<int> m_generation = 0;
    QThreadPool m_pool;
    QMutex m_mutex; // guards the two below, shared with the workers
    QList<Decoded> m_decoded;
    bool m_deliveryPosted = false;
};
