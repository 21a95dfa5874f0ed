/*
 * Sets the process-wide look of the program: Qt's dialogs instead of native ones, the desktop
 * entry id, the window icon and Qt's Japanese translation.
 */
#include "app/desktoplook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace DesktopLook {

bool installQtTranslation()
{
    // Lives for the whole run: the application only keeps a pointer to it.
    static QTranslator translator;
    // The isEmpty check means a later call reuses the translation already loaded and only installs
    // it again.
    if (translator.isEmpty()
        && !translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/orvane/orvane.svg"));
}

bool apply()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    QGuiApplication::setWindowIcon(programIcon());
    return installQtTranslation();
}

} // namespace DesktopLook
