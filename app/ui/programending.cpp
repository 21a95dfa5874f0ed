#include "app/ui/programending.h"

#include "app/terminationsignal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// The program's own event loop is the first level; a box or dialog runs one above it.
constexpr int MainLoopLevel = 1;
// How often a waiting close looks again, and how long a request from outside waits for a
// loop that is not a box's (a drag, a menu) before it closes all the same.
constexpr int LookAgainMs = 20;
constexpr qint64 OutsideWaitsAtMostMs = 1500;

} // namespace

ProgramEnding::ProgramEnding(QWidget *window, QAction *quit, TerminationSignal *outside, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_quit(quit)
{
    if (outside)
        connect(outside, &TerminationSignal::requested, this, &ProgramEnding::requestFromOutside);
    // The session closing is a request from outside; so is a quit that did not come
    // through the window (what the window still writes on its way must not wait).
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { requestFromOutside(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_window && m_window->isVisible())
            requestFromOutside();
    });
    qApp->installEventFilter(this);
}

ProgramEnding::~ProgramEnding()
{
    if (&ui() == &m_quiet)
        setUiPort(nullptr);
}

void ProgramEnding::requestFromOutside()
{
    if (!m_outside) {
        m_outside = true;
        setUiPort(&m_quiet);
        m_waitingSince.start();
    }
    closeWhenNoBox();
}

void ProgramEnding::requestByUser()
{
    closeWhenNoBox();
}

void ProgramEnding::closeWhenNoBox()
{
    if (!m_window)
        return;
    QWidget *box = QApplication::activeModalWidget();
    if (m_outside) {
        // Nobody answers: every open box and menu is closed as cancelled.
        for (int guard = 0; box && guard < 32; ++guard) {
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->reject();
            else
                box->close();
            QWidget *next = QApplication::activeModalWidget();
            box = next == box ? nullptr : next;
        }
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            if (QApplication::activePopupWidget() == popup)
                break;
        }
        box = QApplication::activeModalWidget();
    }
    // The close waits until the command that showed a box has run to its end: closing
    // inside the box's loop would pull the window away under that command.
    const bool insideALoop = QThread::currentThread()->loopLevel() > MainLoopLevel;
    const bool outsideWaitedEnough = m_outside && m_waitingSince.elapsed() > OutsideWaitsAtMostMs;
    if ((box || insideALoop) && !outsideWaitedEnough) {
        if (!m_closeWaiting) {
            m_closeWaiting = true;
            QTimer::singleShot(LookAgainMs, this, [this] {
                m_closeWaiting = false;
                closeWhenNoBox();
            });
        }
        return;
    }
    m_window->close();
    if (m_outside) {
        // Whatever loop runs now ends, and so does the program's own loop, also when it
        // has not started yet (a request during start-up).
        QCoreApplication::quit();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

bool ProgramEnding::eventFilter(QObject *watched, QEvent *event)
{
    // The window's shortcuts do not reach it while a box is open; 終了 is kept for then.
    if (event->type() == QEvent::KeyPress && m_quit && QApplication::activeModalWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && !m_quit->shortcut().isEmpty()
            && QKeySequence(key->keyCombination()) == m_quit->shortcut())
            requestByUser();
    }
    return QObject::eventFilter(watched, event);
}
