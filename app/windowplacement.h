#pragma once
// Where the main window opens. The settings keep its last place and size, but the screens
// may have changed since (a monitor taken away, another scale factor): a place that no
// screen shows whole is brought back onto one.

#include <QList>
#include <QRect>

// `saved`: the window's place and size as kept; `screens`: the areas windows may take on
// today's screens. The saved rectangle is kept when screens show every part of it.
// Otherwise the window goes to the screen it overlaps most (the first one when it
// overlaps none), no larger than that screen, moved just as far as it takes to lie whole
// on it. No screens at all: kept.
QRect placeOnScreens(const QRect &saved, const QList<QRect> &screens);
