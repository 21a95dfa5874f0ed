/*
 * Computes a thumbnail grid's columns and rows from the picture count and the room, and picks the
 * cell size for a size-menu caption.
 */
#include "print/thumblayout.h"

#include "base/appsettings.h"

ThumbGridShape thumbGridShape(int count, int gridWidth, int columnWidth)
{
    ThumbGridShape shape;
    if (count <= 0)
        return shape;
    // A zero or negative column width means one column; 7 pictures in width 300 with 64-wide
    // columns gives 4 columns and 2 rows.
    shape.columns = columnWidth > 0 ? gridWidth / columnWidth : 1;
    shape.columns = qMax(1, shape.columns);
    if (count < shape.columns)
        shape.columns = count;
    shape.rows = (count + shape.columns - 1) / shape.columns;
    return shape;
}

ThumbGridShape thumbGridShape(int count, const QSize &room, const QSize &cell, int scrollBarWidth)
{
    const ThumbGridShape shape = thumbGridShape(count, room.width(), cell.width());
    // The product is taken in 64 bits so a tall grid cannot overflow, and the cell height counts
    // as at least 1.
    if (qint64(shape.rows) * qMax(1, cell.height()) <= room.height())
        return shape;
    return thumbGridShape(count, room.width() - scrollBarWidth, cell.width());
}

QSize thumbCellSize(const QString &caption, const AppSettings &s)
{
    // Only an exact caption matches.
    if (caption == QStringLiteral("画像ｻｲｽﾞ小"))
        return QSize(s.ThumbSmall, s.ThumbSmall);
    if (caption == QStringLiteral("画像ｻｲｽﾞ中"))
        return QSize(s.ThumbMedium, s.ThumbMedium);
    if (caption == QStringLiteral("画像ｻｲｽﾞ大"))
        return QSize(s.ThumbLarge, s.ThumbLarge);
    if (caption == QStringLiteral("画像ｻｲｽﾞ変更"))
        return QSize(s.ThumbWidth, s.ThumbHeight);
    return QSize();
}
