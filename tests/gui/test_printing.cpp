// Printing and preview from the main window: the report that fits the node, filled
// from what the views hold; refusals for other kinds; the message when no printer and
// no PDF were chosen; the PDF files Qt's print windows make.

#include "app/ui/qtuiport.h"
#include "base/appsettings.h"
#include "base/globals.h"
#include "support/pdftext.h"
#include "support/picturefixtures.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Six nodes by index: 0 a Shift-JIS memo, 1 a 64×32 bitmap with a comment file, 2 a folder, 3 a
// file of another kind, 4 rich text, 5 a node whose file is never made.
struct PrintTree : WindowFixture {
    PrintTree()
        : WindowFixture(QStringLiteral("メモ.txt\r\n絵.bmp\r\nFolder\r\nother.doc\r\nrich.rtf\r\ngone.txt\r\n"), false)
    {
        dir.createSjisFile(QStringLiteral("docs/メモ.txt"), QStringLiteral("保存済みの本文"));
        dir.createFile(QStringLiteral("docs/絵.bmp"),
                       PictureFixtures::encoded(PictureFixtures::twoColour(QSize(64, 32), Qt::red, Qt::blue), "BMP"));
        dir.createSjisFile(QStringLiteral("docs/絵.bmp.TMEM"), QStringLiteral("絵のコメント"));
        dir.createDir(QStringLiteral("docs/Folder"));
        dir.createFile(QStringLiteral("docs/other.doc"), "x");
        dir.createFile(QStringLiteral("docs/rich.rtf"), "{\\rtf1\\ansi rich body\\par}");
        window->FormActivate();
        // Set after activation, and the events cleared, so each test counts only what its own
        // commands produce.
        ui.printPdfPath = dir.file(QStringLiteral("printed.pdf"));
        ui.clear();
    }
    QString printedText() { return PdfText::text(ui.printPdfPath); }
};

// Plays the user in Qt's print windows while `start` runs: presses the print button of
// the preview window, and prints into the PDF file `pdfPath` from the print dialog.
// Returns the windows met, in order.
QStringList answerPrintWindows(const std::function<void()> &start, const QString &pdfPath)
{
    QStringList met;
    // Each tick sees the same modal window until it closes; the set makes each window handled
    // once.
    QSet<QWidget *> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // Nothing modal yet, a window not yet shown, or one already answered: wait for the next
        // tick.
        if (!w || !w->isVisible() || seen.contains(w))
            return;
        seen.insert(w);
        if (auto *dialog = qobject_cast<QPrintDialog *>(w)) {
            met.append(QStringLiteral("print dialog"));
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            // A dialog without these widgets is rejected so that `start` returns instead of
            // waiting forever; it is still listed as met.
            if (!printers || !file) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1); // the last entry prints into a PDF file
            file->setText(pdfPath);
            dialog->accept();
        } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w)) {
            met.append(QStringLiteral("preview"));
            // Compared with the translated text, so the button is found under any installed
            // translation.
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction *action : preview->findChildren<QAction *>()) {
                if (action->text() == print) // pressed once this handler has returned
                    QTimer::singleShot(0, action, &QAction::trigger);
            }
        } else {
            // An unexpected window is recorded by class name and closed, so the run ends and the
            // list comparison shows it.
            met.append(QString::fromLatin1(w->metaObject()->className()));
            w->close();
        }
    });
    // The timer also fires inside the modal loops that `start` opens, which is how it reaches the
    // windows while `start` has not returned.
    poll.start();
    start();
    return met;
}

TEST(Printing, PreviewShowsTheMemoAsEditedAfterSavingIt)
{
    PrintTree fx;
    // A global setting; it is set back at the end so later tests print without the title.
    Cfg.PrintTitle = true;
    fx.click(0);
    fx.w().Memo1->setPlainText(QStringLiteral("編集した本文\n二行目"));
    // Cleared first, so that the check below shows the preview command set it.
    SkipActivate = false;
    fx.w().MenuNPV->trigger();
    EXPECT_EQ(fx.ui.count(QStringLiteral("preview")), 1);
    EXPECT_TRUE(SkipActivate);
    // The edited text is written before the preview, with CRLF line ends and in Shift-JIS.
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/メモ.txt")), sjis(QStringLiteral("編集した本文\r\n二行目")));
    const QString text = fx.printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("編集した本文")));
    EXPECT_TRUE(text.contains(QStringLiteral("メモ.txt")));
    EXPECT_EQ(fx.w().MenuNPV->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Cfg.PrintTitle = false;
}

TEST(Printing, ThePictureReportTakesThePictureAndTheCommentShown)
{
    PrintTree fx;
    fx.click(1);
    // Only the view is changed, not the comment file; the report must take the text shown.
    fx.w().MemoG->setPlainText(QStringLiteral("書き直したコメント"));
    fx.w().ToolButtonP->trigger();
    ASSERT_EQ(fx.ui.count(QStringLiteral("preview")), 1);
    const QString text = fx.printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("絵.bmp")));
    EXPECT_TRUE(text.contains(QStringLiteral("書き直したコメント")));
    EXPECT_EQ(PdfText::images(fx.ui.printPdfPath).firstSize, QSize(64, 32));
}

TEST(Printing, RichTextPrintsFromItsFile)
{
    PrintTree fx;
    fx.click(4);
    fx.w().MenuNP->trigger();
    ASSERT_EQ(fx.ui.count(QStringLiteral("print")), 1);
    EXPECT_TRUE(fx.printedText().contains(QStringLiteral("rich body")));
}

TEST(Printing, OtherKindsAreRefusedWithABeep)
{
    PrintTree fx;
    for (int index : {2, 3, 5}) { // folder, other file, missing file
        fx.click(index);
        fx.ui.clear();
        // Both commands run for each node, hence two beeps and one status text.
        fx.w().ToolButtonPClick();
        fx.w().MenuNPClick();
        EXPECT_EQ(fx.w().statusText(2), QStringLiteral("ﾉｰﾄﾞ印刷できません")) << index;
        EXPECT_EQ(fx.ui.count(QStringLiteral("beep")), 2) << index;
        EXPECT_EQ(fx.ui.count(QStringLiteral("preview")) + fx.ui.count(QStringLiteral("print")), 0) << index;
    }
    // No refusal reached printing, so no PDF file exists.
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("printed.pdf")));
}

TEST(Printing, NoPrinterAndNoPdfChosenIsToldNotSilent)
{
    PrintTree fx;
    fx.click(0);
    // The recording port answers the print request with no printer and no PDF chosen.
    fx.ui.printOutcomes.enqueue(UiPort::PrintOutcome::NothingChosen);
    fx.w().MenuNPClick();
    ASSERT_EQ(fx.ui.count(QStringLiteral("print")), 1);
    // The offered PDF name comes from the node name: メモ.txt gives メモ.pdf.
    EXPECT_TRUE(fx.ui.texts(QStringLiteral("print")).first().endsWith(QStringLiteral("/メモ.pdf")));
    const QStringList messages = fx.ui.texts(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("プリンター")));

    fx.ui.clear();
    // With a printed outcome the same command shows no message.
    fx.ui.printOutcomes.enqueue(UiPort::PrintOutcome::Printed);
    fx.w().MenuNPClick();
    EXPECT_EQ(fx.ui.count(QStringLiteral("message")), 0);
}

TEST(Printing, PdfFilesOfQtsPrintWindowsNameTheMemosCharacters)
{
    // No print system answers: the print dialog offers its PDF file alone.
    PrintTree fx;
    // A socket path in the test folder that nothing listens on.
    qputenv("CUPS_SERVER", QFile::encodeName(fx.dir.file(QStringLiteral("no-cups.sock"))));
    // Qt's real print windows now open in place of the recording port's answers; the recording
    // port is put back at the end.
    QtUiPort port(fx.window.get());
    setUiPort(&port);
    // Glyphs a CJK font shares with radicals, and digits it draws with glyphs of their
    // own after Latin letters.
    const QStringList lines{QStringLiteral("行001 赤い四角の絵 長文"), QStringLiteral("abc 4711 xyz")};
    fx.click(0);
    fx.w().Memo1->setPlainText(lines.join(u'\n'));
    struct Route {
        const char *what;
        std::function<void()> start;
        QStringList windows;
    };
    const Route routes[] = {
        {"the preview window's print button", [&] { fx.w().ToolButtonP->trigger(); },
         {QStringLiteral("preview"), QStringLiteral("print dialog")}},
        {"the print command's dialog", [&] { fx.w().MenuNP->trigger(); }, {QStringLiteral("print dialog")}},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.what);
        const QString pdf = fx.dir.file(QStringLiteral("out.pdf"));
        // Removed first, so the check reads only what this route printed.
        QFile::remove(pdf);
        EXPECT_EQ(answerPrintWindows(route.start, pdf), route.windows);
        // Joined lines compare order and content in one message, so a missing or misread line
        // shows in the failure.
        EXPECT_EQ(PdfText::lines(pdf).join(u'|').toStdString(), lines.join(u'|').toStdString());
    }
    EXPECT_EQ(fx.ui.count(QStringLiteral("message")) + fx.ui.count(QStringLiteral("report")), 0);
    setUiPort(&fx.ui);
    // Later tests see the print system as the environment had it.
    qunsetenv("CUPS_SERVER");
}

} // namespace
