#pragma once
// The thumbnail grid's shape and its cell sizes, without the widget: the grid is as
// many columns as fit its width (at least one, at most the number of pictures) and as
// many rows as the pictures need.

#include <QSize>
#include <QString>

struct AppSettings;

struct ThumbGridShape {
    int columns = 0;
    int rows = 0;
};

ThumbGridShape thumbGridShape(int count, int gridWidth, int columnWidth);

// The shape for the room the grid has without scroll bars, so that it never depends on
// the scroll bars an earlier shape needed. When the rows will not fit the room's height,
// the vertical scroll bar takes its width off before the columns are counted, so no
// column hides behind it.
ThumbGridShape thumbGridShape(int count, const QSize &room, const QSize &cell, int scrollBarWidth);

// The cell size of the grid before any size is chosen.
constexpr int ThumbStartCellSize = 64;

// The cell size of a size menu item, by its caption ("画像ｻｲｽﾞ小", "画像ｻｲｽﾞ中",
// "画像ｻｲｽﾞ大", "画像ｻｲｽﾞ変更"); an invalid size for any other caption.
QSize thumbCellSize(const QString &caption, const AppSettings &settings);
