#include "app/windowplacement.h"

#include <algorithm>

namespace {

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

} // namespace

QRect placeOnScreens(const QRect &saved, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return saved;
    // Screens lie side by side: the window is shown whole when its parts on them add up
    // to all of it.
    qint64 shown = 0;
    int most = 0;
    qint64 mostArea = -1;
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 on = area(saved & screens.at(i));
        shown += on;
        if (on > mostArea) {
            mostArea = on;
            most = i;
        }
    }
    if (!saved.isEmpty() && shown >= area(saved))
        return saved;
    const QRect screen = screens.at(mostArea > 0 ? most : 0);
    QRect placed(saved.topLeft(), QSize(std::min(std::max(saved.width(), 1), screen.width()),
                                        std::min(std::max(saved.height(), 1), screen.height())));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}
