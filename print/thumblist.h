#pragma once
// ThumbList: the pictures of one folder as thumbnails, in the order the folder is
// listed. Each picture is kept at thumbnail size only (a JPEG is decoded scaled down),
// so a folder of large photos does not fill the memory. A file with a picture
// extension that cannot be decoded keeps its entry with an empty picture.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

struct AppSettings;

struct ThumbEntry {
    QString path;   // the file-system path of the picture file
    int imageType = 0;
    QImage picture; // null when the file could not be decoded
    QString name() const;
};

class ThumbList
{
public:
    void clear() { m_entries.clear(); }
    // Empties the list, then adds every picture file of the folder (a file-system path
    // ending with "/"), each kept at most `keep` on each axis. Other files, comment side
    // files included, are skipped. Nothing is ever written into the folder. Returns the count.
    int fill(const QString &folderFsPath, const QSize &keep);
    // Reads the same files again when `keep` is larger than the size they are kept at
    // on either axis (a larger cell size was chosen); else does nothing.
    void reload(const QSize &keep);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const ThumbEntry &at(int i) const { return m_entries.at(i); }
    QSize keepSize() const { return m_keep; }

    // The size pictures are kept at: the largest cell the settings can ask for on each
    // axis, so switching sizes never needs the files again and no cell is drawn from
    // fewer pixels than it shows; at most 512 on each axis, so a folder of pictures
    // stays small in memory whatever size is typed.
    static QSize keepSizeFor(const AppSettings &settings);

private:
    void decodeAll();

    QList<ThumbEntry> m_entries;
    QSize m_keep;
};
