#pragma once
// Ending the program whenever it is asked to, also while a message box is open.
//
// The user ends it with 終了 (Ctrl+Q) or the window's close button; Ctrl+Q pressed while
// a box is open is kept and closes the window once the box is answered and the command
// that showed it has finished. The program is also ended from outside: SIGTERM, SIGINT,
// SIGHUP (TerminationSignal) and the desktop session closing. Nobody may be there to
// answer then, so from that moment nothing modal is shown: the open boxes and dialogs are
// closed as cancelled, every later message goes to the standard error stream and every
// question gets the answer that keeps files as they are (StderrUiPort). The window then
// closes as the user closes it: the current node is written, and text that cannot be
// written is kept in a file beside its own.

#include "base/uiport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;
class TerminationSignal;

class ProgramEnding : public QObject
{
    Q_OBJECT

public:
    // `quit` is the window's 終了 command (its shortcut is watched while a box is open);
    // `outside`, when given, delivers the signals.
    ProgramEnding(QWidget *window, QAction *quit, TerminationSignal *outside = nullptr, QObject *parent = nullptr);
    ~ProgramEnding() override;

    // A request from outside: nothing modal from now on, then the window closes.
    void requestFromOutside();
    // The user's request: the window closes now, or once no box is open.
    void requestByUser();
    bool outsideRequested() const { return m_outside; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWhenNoBox();

    QPointer<QWidget> m_window;
    QPointer<QAction> m_quit;
    StderrUiPort m_quiet;
    bool m_outside = false;
    bool m_closeWaiting = false;
    QElapsedTimer m_waitingSince;
};
