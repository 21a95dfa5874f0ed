// Program entry: one instance per settings file, then the main window and the event loop.

#include "app/desktoplook.h"
#include "app/programoptions.h"
#include "app/terminationsignal.h"
#include "app/ui/mainwindow.h"
#include "app/ui/programending.h"
#include "app/ui/qtuiport.h"
#include "app/ui/singleinstance.h"
#include "base/globals.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

// "--help" and "--version" are answered on the terminal before any window system is
// needed, so they work without a display too.
bool answeredOnTerminal(int argc, char *argv[])
{
    if (argc != 2)
        return false;
    const ProgramOption *option = ProgramOptions::find(QString::fromLocal8Bit(argv[1]));
    if (!option)
        return false;
    const QString text = qstrcmp(option->name, "--version") == 0 ? ProgramOptions::versionText()
                                                                  : ProgramOptions::helpText();
    std::puts(text.toUtf8().constData());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredOnTerminal(argc, argv))
        return 0;
    QApplication app(argc, argv);
    // Qt's texts in Japanese, the program's icon, the windows tied to the desktop entry
    // (menu, file manager, task bar). Without the translation the program still runs.
    if (!DesktopLook::apply())
        std::fputs("orvane: Qt's Japanese translation (qtbase_ja.qm) was not found\n", stderr);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    QtUiPort port;
    setUiPort(&port);
    // The guard is keyed on where the settings file lives, so the program's paths are
    // known first (the window sets them up again when it is created).
    GlobalInit(QApplication::applicationFilePath());
    SingleInstance instance(SingleInstance::settingsFolder());
    if (!instance.claim()) {
        // Another Orvane runs: say so, bring it forward, and touch no file.
        ui().showMessage(SingleInstance::alreadyRunningMessage(QApplication::applicationFilePath()));
        instance.notifyRunning();
        setUiPort(nullptr);
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("TOrvane"));

    // Ended from outside (a signal, the session closing): close as the user does, saving
    // first, and showing nothing that would wait for an answer. A request that comes
    // while the window is being made waits for the event loop.
    TerminationSignal termination;
    QStringList args = QApplication::arguments().mid(1);
    TOrvaneF window(QApplication::applicationFilePath(), args);
    port.setParent(&window);
    ProgramEnding ending(&window, window.MenuFQ, &termination);
    QObject::connect(&instance, &SingleInstance::anotherStartRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    const int rc = app.exec();
    // The window has closed and written all it keeps; freeing a large tree takes a
    // moment more, and a new start meanwhile must not be sent to this window.
    instance.release();
    setUiPort(nullptr);
    return rc;
}
