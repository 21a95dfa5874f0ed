#include "print/thumblist.h"

#include "base/appsettings.h"
#include "base/globals.h"
#include "nodeops/functionu.h"
#include "print/thumblayout.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/nodepicture.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

QString ThumbEntry::name() const
{
    return QFileInfo(path).fileName();
}

ThumbList::ThumbList(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

ThumbList::~ThumbList()
{
    ++m_generation;
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbList::clear()
{
    ++m_generation;
    m_pool.clear();
    m_entries.clear();
    m_pending = 0;
}

int ThumbList::start(const QString &folderFsPath, const QSize &keep)
{
    clear();
    m_keep = keep;
    DirList(folderFsPath + QStringLiteral("*.*"));
    const QStringList names = WorkList;
    for (const QString &name : names) {
        const int type = ImageTypeOf(NodePaths::extOf(name));
        if (type == ImageNone)
            continue;
        ThumbEntry entry;
        entry.path = folderFsPath + name;
        entry.imageType = type;
        m_entries.append(entry);
    }
    decodeAll();
    return count();
}

int ThumbList::fill(const QString &folderFsPath, const QSize &keep)
{
    start(folderFsPath, keep);
    waitForPictures();
    return count();
}

void ThumbList::reload(const QSize &keep)
{
    if (keep.width() <= m_keep.width() && keep.height() <= m_keep.height())
        return;
    m_keep = m_keep.expandedTo(keep);
    ++m_generation;
    m_pool.clear();
    decodeAll();
}

void ThumbList::waitForPictures()
{
    m_pool.waitForDone();
    deliver();
}

void ThumbList::decodeAll()
{
    // Decoding is most of the work: the pictures are decoded side by side on every core,
    // in the order of the list, so the first cells of a grid come first. A worker holds
    // only what it was given, never the list itself. An animated GIF gives its first
    // frame straight from its bytes; a file that cannot be decoded gives an empty picture.
    const int generation = m_generation;
    m_pending = count();
    for (int i = 0; i < count(); ++i) {
        const QString path = m_entries.at(i).path;
        const int type = m_entries.at(i).imageType;
        const QSize keep = m_keep;
        m_pool.start([this, generation, i, path, type, keep] {
            if (m_generation != generation)
                return;
            QImage picture = loadNodeThumbnail(path, type, keep).image;
            const QMutexLocker lock(&m_mutex);
            m_decoded.append(Decoded{generation, i, std::move(picture)});
            // One delivery takes every picture decoded until it runs.
            if (!m_deliveryPosted) {
                m_deliveryPosted = true;
                QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
            }
        });
    }
}

void ThumbList::deliver()
{
    QList<Decoded> decoded;
    {
        const QMutexLocker lock(&m_mutex);
        decoded.swap(m_decoded);
        m_deliveryPosted = false;
    }
    for (Decoded &d : decoded) {
        if (d.generation != m_generation || d.index >= count())
            continue;
        ThumbEntry &entry = m_entries[d.index];
        entry.picture = std::move(d.picture);
        entry.loaded = true;
        --m_pending;
        emit pictureReady(d.index);
    }
}

QSize ThumbList::keepSizeFor(const AppSettings &s)
{
    constexpr int MaxKeep = 512;
    const int width = std::max({ThumbStartCellSize, s.ThumbSmall, s.ThumbMedium, s.ThumbLarge, s.ThumbWidth});
    const int height = std::max({ThumbStartCellSize, s.ThumbSmall, s.ThumbMedium, s.ThumbLarge, s.ThumbHeight});
    return QSize(qMin(width, MaxKeep), qMin(height, MaxKeep));
}
