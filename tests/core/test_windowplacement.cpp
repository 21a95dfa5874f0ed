// The main window's saved place among today's screens: kept where screens show it whole,
// brought back onto a screen otherwise.

#include "app/windowplacement.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a saved rectangle, the screens' available areas and the rectangle expected back.
// A rectangle the screens cover is kept, even when it is split across two screens; otherwise it is
// moved just far enough onto one screen.
TEST(WindowPlacement, ASavedPlaceNoScreenShowsWholeIsBroughtBack)
{
    const QRect fullHd(0, 0, 1920, 1040);
    // 1920 x 1080 at a scale factor of 1.5: 1280 x 720 of room, less the panel.
    const QRect scaled(0, 0, 1280, 690);
    // Starts at x 1920, the right edge of fullHd, so the two screens touch and a rectangle can
    // span both.
    const QRect right(1920, 0, 1280, 1024);
    struct Row {
        const char *what;
        QRect saved;
        QList<QRect> screens;
        QRect placed;
    };
    // Worked case: 1000 + 543 passes 1280, so x becomes 1280 − 543 = 737; 400 + 526 passes 690, so
    // y becomes 164. A rectangle too large for the screen is cut to it. With no overlap, the first
    // listed screen takes the rectangle against its bottom-right corner (1280 − 400 = 880).
    const Row rows[] = {
        {"whole on its screen", {438, 106, 543, 526}, {fullHd}, {438, 106, 543, 526}},
        {"whole on the second screen", {2000, 100, 800, 600}, {fullHd, right}, {2000, 100, 800, 600}},
        {"across two screens side by side", {1500, 100, 800, 600}, {fullHd, right}, {1500, 100, 800, 600}},
        {"a scale factor later: partly off the right and the bottom", {1000, 400, 543, 526}, {scaled},
         {737, 164, 543, 526}},
        {"on a screen taken away", {2000, 100, 800, 600}, {fullHd}, {1120, 100, 800, 600}},
        {"left of the first screen", {-900, 50, 800, 600}, {fullHd}, {0, 50, 800, 600}},
        {"above it", {100, -300, 800, 600}, {fullHd}, {100, 0, 800, 600}},
        {"larger than the screen", {-10, -10, 2400, 1300}, {scaled}, {0, 0, 1280, 690}},
        {"past the bottom of a smaller second screen", {2000, 700, 800, 600}, {fullHd, {1920, 0, 1280, 800}},
         {2000, 200, 800, 600}},
        {"no screen overlapped: the first", {5000, 5000, 400, 300}, {scaled, right}, {880, 390, 400, 300}},
        {"a screen that does not start at 0", {0, 0, 400, 300}, {{100, 50, 800, 600}}, {100, 50, 400, 300}},
        {"no size kept", {10, 10, 0, 0}, {fullHd}, {10, 10, 1, 1}},
        {"no screens", {5000, 5000, 400, 300}, {}, {5000, 5000, 400, 300}},
    };
    for (const Row &r : rows) {
        const QRect placed = placeOnScreens(r.saved, r.screens);
        // Printing the placed rectangle after the row's name shows which case failed and what came
        // back.
        EXPECT_EQ(placed, r.placed) << r.what << ": " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
}

} // namespace
