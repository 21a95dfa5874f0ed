#pragma once
// What makes the running program one Japanese desktop program whatever the desktop's
// language: Qt's own texts (the standard buttons of message boxes, the file, colour and
// print dialogs, the print preview's tool bar) in Japanese like the program's, Qt's own
// dialogs rather than the desktop's (whose language would be the desktop's), the
// program's icon on every window, and the desktop entry the windows belong to.

#include <QIcon>
#include <QString>

namespace DesktopLook {

// The desktop entry's id ("<id>.desktop"), which is also the id of the software
// centre's metainfo.
inline constexpr char kDesktopId[] = "org.orvane.Orvane";

// Qt's Japanese translation from Qt's translations folder, installed on the running
// application whatever the locale; false when it is missing or unreadable there.
bool installQtTranslation();
// The program's icon, drawn from its SVG at any size.
QIcon programIcon();
// All of the above on the running QGuiApplication. Returns installQtTranslation's result.
bool apply();

} // namespace DesktopLook
