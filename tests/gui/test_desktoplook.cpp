// Every top-level window of the program carries the program's icon, and the windows Qt
// draws speak Japanese whatever the locale (the tests run under C.UTF-8): the windows of
// the program's UI port (message boxes, questions, file and colour dialogs, the print
// preview, the node and version dialogs) and the print dialog, each opened as the
// program opens it.

#include "app/desktoplook.h"
#include "app/ui/qtuiport.h"
#include "nodeops/nodedialogmodel.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace {

// Runs `open`, which shows a modal window and returns once it is closed; meanwhile
// `inspect` looks at that window, which is then closed (by `close` when given, else
// rejected). False when no modal window came up.
bool whileShown(const std::function<void()> &open, const std::function<void(QWidget *)> &inspect,
                const std::function<void(QWidget *)> &close = {})
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        poll.stop();
        seen = true;
        inspect(w);
        if (close)
            close(w);
        else if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

// A text a user reads in English: a word of three letters or more with lower-case
// letters after the first ("Cancel", "Look in:"). Access-key marks are not text.
bool readsEnglish(QString text)
{
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z][a-z]{2,}\\b"));
    text.remove(u'&');
    return word.match(text).hasMatch();
}

// The texts of a window's visible labels, buttons, group titles and actions (tool bar
// buttons and menus) that read in English.
QStringList englishTexts(QWidget *window)
{
    QStringList found;
    auto check = [&](const QString &text) {
        if (readsEnglish(text))
            found.append(text);
    };
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (l->isVisibleTo(window))
            check(l->text());
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->isVisibleTo(window))
            check(b->text());
    }
    for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
        if (g->isVisibleTo(window))
            check(g->title());
    }
    for (QAction *a : window->findChildren<QAction *>()) {
        if (a->isVisible() && !a->isSeparator()) {
            check(a->text());
            check(a->toolTip());
        }
    }
    return found;
}

// The icon a window shows, at the size a title bar or task bar asks for.
QImage shownIcon(const QWidget *w)
{
    return w->windowIcon().pixmap(QSize(32, 32)).toImage();
}

struct Shown {
    QImage icon;
    QStringList english;
    QStringList buttons;
};

} // namespace

TEST(DesktopLook, ProgramIconIsDrawnFromItsSvg)
{
    const QIcon icon = DesktopLook::programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // Drawn, not an empty square: the sheet covers the middle, the corners stay clear.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    }
}

TEST(DesktopLook, EveryWindowIsJapaneseWithTheProgramIcon)
{
    WindowFixture fx(QStringLiteral("メモ.txt\r\n"));
    fx.dir.createSjisFile(QStringLiteral("docs/メモ.txt"), QStringLiteral("本文"));
    QtUiPort port(fx.window.get());
    setUiPort(&port);
    fx.window->show();
    const QImage programIcon = DesktopLook::programIcon().pixmap(QSize(32, 32)).toImage();
    ASSERT_FALSE(programIcon.isNull());
    EXPECT_EQ(shownIcon(fx.window.get()), programIcon) << "main window";

    auto clickButton = [](QMessageBox::StandardButton which) {
        return [which](QWidget *w) { static_cast<QMessageBox *>(w)->button(which)->click(); };
    };
    auto look = [](Shown *out) {
        return [out](QWidget *w) {
            out->icon = shownIcon(w);
            out->english = englishTexts(w);
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                if (b->isVisibleTo(w) && !b->text().isEmpty())
                    out->buttons.append(b->text());
            }
        };
    };
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    struct Window {
        const char *name;
        std::function<void()> open;
        std::function<void(QWidget *)> close;
        bool ownTexts = false; // the program's own dialog: its texts are the program's, names included
    };
    const Window windows[] = {
        {"question", [&] { port.askYesNo(QStringLiteral("Orvane"), QStringLiteral("修復しますか？")); },
         clickButton(QMessageBox::No)},
        {"message", [&] { port.showMessage(QStringLiteral("お知らせ")); }, clickButton(QMessageBox::Ok)},
        {"error", [&] { port.errorMessage(QStringLiteral("できません")); }, clickButton(QMessageBox::Abort)},
        {"file dialog",
         [&] { port.openFileName(QStringLiteral("Orvan開く"), fx.dir.path(), QStringLiteral("Orvan (*.Orvan)"), {}); }},
        {"colour dialog", [&] { port.chooseColor(Qt::red); }},
        {"print preview",
         [&] {
             port.runPrintPreview([](QPagedPaintDevice *device) {
                 QPainter painter(device);
                 painter.drawText(100, 100, QStringLiteral("頁"));
                 return true;
             });
         }},
        {"print dialog", [&] { QPrintDialog(&pdf, fx.window.get()).exec(); }},
        {"delete confirmation",
         [&] {
             NodeDialogRequest request;
             request.mode = DlgDeleteWithFile;
             request.nodeName = QStringLiteral("メモ.txt");
             port.runNodeDialog(request);
         },
         {},
         true},
        {"version dialog", [&] { port.runVersionDialog(QStringLiteral("Ver 1.0.0")); }, {}, true},
    };
    for (const Window &w : windows) {
        Shown shown;
        ASSERT_TRUE(whileShown(w.open, look(&shown), w.close)) << w.name << " did not come up";
        EXPECT_EQ(shown.icon, programIcon) << w.name;
        if (!w.ownTexts)
            EXPECT_TRUE(shown.english.isEmpty()) << w.name << " shows English: " << shown.english.join(u" | ").toStdString();
        if (QByteArray(w.name) == "question")
            EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    }
    setUiPort(&fx.ui);
}
