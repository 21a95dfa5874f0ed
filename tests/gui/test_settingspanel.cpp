// The settings pages of the bottom panel: which pages open from the toolbar and the
// menu, each change shown at once on its control, the settings file written when the
// panel closes, and the image comment's height across openings.

#include "base/appsettings.h"
#include "base/colortext.h"
#include "base/globals.h"
#include "base/inifile.h"
#include "base/sjiscodec.h"
#include "settings/ui/commentmemosettingspage.h"
#include "settings/ui/generalsettingspage.h"
#include "settings/ui/memosettingspage.h"
#include "settings/ui/printsettingspage.h"
#include "settings/ui/settingscontrols.h"
#include "settings/ui/thumbsettingspage.h"
#include "settings/ui/treesettingspage.h"
#include "support/windowfixture.h"
#include "tree/ui/nodetreewidget.h"
#include "tree/ui/oleview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

namespace {

// A folder, a memo, a rich text, a picture, another file and a node whose file is gone.
struct Panel : WindowFixture {
    // Builds the window from a six-name node list whose entries are separated by CR-LF, then
    // creates files on disk for five of them. gone.TXT gets no file, so it is the node whose file
    // is missing. FormActivate is called last, after every file is in place.
    Panel()
        : WindowFixture(QStringLiteral("F\r\nm.TXT\r\nr.rtf\r\np.bmp\r\no.pdf\r\ngone.TXT\r\n"), false)
    {
        // F is made a directory, so its node is a folder; the other five are plain files.
        dir.createDir(QStringLiteral("docs/F"));
        dir.createSjisFile(QStringLiteral("docs/m.TXT"), QStringLiteral("memo\r\n"));
        dir.createFile(QStringLiteral("docs/r.rtf"), "{\\rtf1 rich\\par}");
        // An 8x8 red RGB image saved as BMP gives the picture node a real image that can be
        // loaded.
        QImage pic(8, 8, QImage::Format_RGB32);
        pic.fill(Qt::red);
        pic.save(dir.file(QStringLiteral("docs/p.bmp")), "BMP");
        // The file holds only a short text line. The tests rely only on its name, which opens the
        // OLE page.
        dir.createFile(QStringLiteral("docs/o.pdf"), "%PDF-1.4 not really");
        w().FormActivate();
    }
    // Returns the sentinel "<closed>" when PanelB is hidden, otherwise the captions of the visible
    // tabs in PageControl1 order. isVisibleTo(&w()) is used instead of isVisible because most
    // tests never show the window. An open panel with no visible tab therefore gives an empty
    // list, not "<closed>".
    QStringList visibleTabs()
    {
        QStringList out;
        if (!w().PanelB->isVisibleTo(&w()))
            return {QStringLiteral("<closed>")};
        for (int i = 0; i < w().PageControl1->count(); ++i)
            if (w().PageControl1->isTabVisible(i))
                out.append(w().PageControl1->tabText(i));
        return out;
    }
    // Reads the settings file as raw bytes, so comparisons catch any change of encoding, spacing
    // or line endings.
    QByteArray ini() const { return dir.read(QStringLiteral("exe/ORVANE.Ini")); }
};

// Sends a synthetic FocusOut straight to the widget. The size fields then run their on-leave
// handling without a shown window or a real change of focus.
void focusOut(QWidget *w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

} // namespace

// For each node kind, the toolbar button first opens the panel with that kind's pages and then
// closes it again. The menu entries each replace whatever set is showing, whatever the current
// node.
TEST(SettingsPanel, ToolbarOpensThePagesOfTheNodeKindAndTogglesMenuEntriesOpenFixedSets)
{
    Panel p;
    // Each case pairs a node name with the captions expected, in tab order. gone.TXT expects an
    // open panel with no tabs.
    const struct {
        const char *node;
        QStringList tabs;
    } cases[] = {
        {"F", {"Tree", "ｻﾑﾈｰﾙ"}}, {"m.TXT", {"Memo"}}, {"p.bmp", {"画像"}},
        {"o.pdf", {"OLE"}},       {"gone.TXT", {}},
    };
    for (const auto &c : cases) {
        p.clickName(QString::fromUtf8(c.node));
        p.w().ToolButtonSETClick();
        EXPECT_EQ(p.visibleTabs(), c.tabs) << c.node;
        // BottomPanelOn is a global that must follow each open and close.
        EXPECT_TRUE(BottomPanelOn);
        p.w().ToolButtonSETClick(); // the second press closes
        EXPECT_EQ(p.visibleTabs(), QStringList{QStringLiteral("<closed>")}) << c.node;
        EXPECT_FALSE(BottomPanelOn);
    }

    p.clickName(QStringLiteral("m.TXT"));
    p.w().MenuTooLCTNClick();
    EXPECT_EQ(p.visibleTabs(), (QStringList{"Tree", "Memo", "画像", "ｻﾑﾈｰﾙ", "OLE"}));
    p.w().MenuTooLCAClick(); // menu entries always open, never close
    // The 全体 entry replaces the five pages directly, with no close in between.
    EXPECT_EQ(p.visibleTabs(), (QStringList{"全体", "印刷"}));
    p.w().MenuTooLExClick();
    EXPECT_EQ(p.visibleTabs(), (QStringList{"ﾒﾓ拡張子", "OLEｱｲｺﾝ"}));

    // A rich-text node: the toolbar button neither closes nor opens.
    p.clickName(QStringLiteral("r.rtf"));
    p.w().ToolButtonSETClick();
    EXPECT_EQ(p.visibleTabs(), (QStringList{"ﾒﾓ拡張子", "OLEｱｲｺﾝ"}));
    // After an explicit close, the toolbar press on the rich-text node still opens nothing.
    p.w().ButtonCENDClick();
    p.w().ToolButtonSETClick();
    EXPECT_EQ(p.visibleTabs(), QStringList{QStringLiteral("<closed>")});
}

TEST(SettingsPanel, TreeChangesShowAtOnceAndReachTheFileWhenClosedOtherLinesUntouched)
{
    Panel p;
    // Lines the settings do not own stay as they are.
    QByteArray before = p.ini() + QByteArray("[Other]\r\nkeep = ") + sjis(QStringLiteral("値")) + " \r\n";
    // The prepared file has an extra section whose value is Shift-JIS with a trailing space. An
    // exact byte match after closing shows such lines come through unchanged.
    p.dir.createFile(QStringLiteral("exe/ORVANE.Ini"), before);

    p.clickName(QStringLiteral("F"));
    p.w().ToolButtonSETClick();
    TreeSettingsPage *page = p.w().SettingsTree;
    // Looking the box up by object name and comparing it with the page member checks that the name
    // and the field refer to the same widget.
    auto *root = p.w().findChild<QCheckBox *>(QStringLiteral("CheckBoxTR"));
    ASSERT_EQ(root, page->CheckBoxTR);
    EXPECT_TRUE(root->isChecked());
    root->setChecked(false);
    EXPECT_FALSE(p.w().TreeView1->rootIsDecorated());
    page->font->sizeBox->setValue(14);
    EXPECT_EQ(p.w().TreeView1->font().pointSize(), 14);
    auto *back = p.w().findChild<ColorBox *>(QStringLiteral("ColorBox4"));
    ASSERT_NE(back, nullptr);
    back->setCurrentIndex(12); // yellow
    // setCurrentIndex alone does not emit activated, so the user's choice is simulated by emitting
    // it. Index 12 must give the name clYellow and a Base colour of 255,255,0.
    emit back->activated(12);
    EXPECT_EQ(p.w().TreeView1->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(Cfg.Tree.BackColor, QStringLiteral("clYellow"));
    EXPECT_EQ(p.ini(), before) << "nothing is written while the panel is open";

    p.w().ButtonCENDClick();
    // What the file should hold: the same bytes with these values only.
    p.dir.createFile(QStringLiteral("exe/model.Ini"), before);
    // The expected file is built from the same starting bytes and written through IniFile with
    // only the changed keys. It can then be compared byte for byte with what closing wrote.
    IniFile wanted(p.dir.file(QStringLiteral("exe/model.Ini")));
    wanted.writeBool(QStringLiteral("Tree環境SET"), QStringLiteral("Root"), false);
    wanted.writeInteger(QStringLiteral("Tree環境SET"), QStringLiteral("FonrSize"), 14);
    wanted.writeString(QStringLiteral("Tree環境SET"), QStringLiteral("FontBColor"), QStringLiteral("clYellow"));
    wanted.writeInteger(QStringLiteral("Tree環境SET"), QStringLiteral("FonrBColorI"), 12);
    // The session: the node current at closing.
    wanted.writeString(QStringLiteral("Tree"), QStringLiteral("最終編集ﾊﾟｽ"), QStringLiteral("\\"));
    // The path is a single backslash and the node is F, the folder clicked above.
    wanted.writeString(QStringLiteral("Tree"), QStringLiteral("最終編集ﾉｰﾄﾞ"), QStringLiteral("F"));
    EXPECT_EQ(p.ini(), wanted.bytes());
    EXPECT_FALSE(BottomPanelOn);

    // The custom entry opens the colour dialog; cancelling changes nothing.
    p.w().ToolButtonSETClick();
    auto *text = p.w().findChild<ColorBox *>(QStringLiteral("ColorBox3"));
    p.ui.colorAnswers.enqueue(QColor(0x12, 0x34, 0x56));
    // Entry 0 is the custom entry, and the queued colour is the dialog's answer. Red 0x12, green
    // 0x34 and blue 0x56 are stored as $00563412, so red comes last in the text.
    emit text->activated(0);
    EXPECT_EQ(Cfg.Tree.FontColor, QStringLiteral("$00563412"));
    EXPECT_EQ(Cfg.Tree.FontColorIndex, 0);
    EXPECT_EQ(p.w().TreeView1->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));
    // With the answer queue empty the dialog returns nothing, which counts as cancel. The count of
    // 2 shows the dialog was asked both times.
    emit text->activated(0); // no answer: cancelled
    EXPECT_EQ(Cfg.Tree.FontColor, QStringLiteral("$00563412"));
    EXPECT_EQ(p.ui.count(QStringLiteral("color")), 2);
}

TEST(SettingsPanel, MemoPageAppliesFontWrapTabWidthAndTabInput)
{
    Panel p;
    p.clickName(QStringLiteral("m.TXT"));
    p.w().ToolButtonSETClick();
    MemoSettingsPage *page = p.w().SettingsMemo;
    page->font->fontBox->setEditText(QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(Cfg.Memo.FontName, QStringLiteral("ＭＳ ゴシック"));
    page->font->sizeBox->setValue(20);
    EXPECT_EQ(p.w().Memo1->font().pointSize(), 20);

    page->CheckBox1->setChecked(true);
    EXPECT_TRUE(Cfg.MemoWrap);
    // Switching wrap on must reach all four editors, not just the memo editor.
    for (QPlainTextEdit *memo : {p.w().Memo1, p.w().MemoF, p.w().MemoG, p.w().MemoOLE}) {
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth) << memo->objectName().toStdString();
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The average width of the 52 ASCII letters is the unit for the tab width. If the average were
    // 7.0, a value of 3 would give 21.0 and a value of 0 would give 8 × 7.0 = 56.0.
    const qreal average = QFontMetricsF(p.w().Memo1->font()).horizontalAdvance(letters) / letters.size();
    page->SpinEdit3->setValue(3);
    EXPECT_NEAR(p.w().Memo1->tabStopDistance(), 3 * average, 0.01);
    page->SpinEdit3->setValue(0);
    EXPECT_NEAR(p.w().Memo1->tabStopDistance(), 8 * average, 0.01);

    // The editor takes Tab as input exactly when tabChangesFocus is false.
    const bool tookTab = !p.w().Memo1->tabChangesFocus();
    EXPECT_EQ(page->CheckBox2->isChecked(), tookTab) << "the box shows what the editor does now";
    // The tab input switch is never stored: the settings file written with it switched is
    // the file written without.
    p.w().ButtonCENDClick();
    // This file, written with the switch untouched, is the reference for the second close.
    const QByteArray stored = p.ini();
    p.w().ToolButtonSETClick();
    page->CheckBox2->setChecked(!tookTab);
    EXPECT_EQ(p.w().Memo1->tabChangesFocus(), tookTab);
    p.w().ButtonCENDClick();
    EXPECT_EQ(p.ini(), stored);
}

// Tests when the size fields clamp. Text applied through interpretText takes effect at once, even
// 60. The value 60 becomes 48 only when focus leaves. A value set above 71 becomes 48 immediately.
TEST(SettingsPanel, SizeFieldsKeepTypedValuesUntilFocusLeavesAndOleBigSizesBecome48)
{
    Panel p;
    p.w().MenuTooLCTNClick();
    SizeSpin *ole = p.w().SettingsOle->font->sizeBox;
    ole->findChild<QLineEdit *>()->setText(QStringLiteral("60"));
    ole->interpretText();
    EXPECT_EQ(Cfg.OleMemo.FontSize, 60);
    EXPECT_EQ(p.w().MemoOLE->font().pointSize(), 60);
    focusOut(ole);
    EXPECT_EQ(ole->value(), 48);
    EXPECT_EQ(Cfg.OleMemo.FontSize, 48);
    ole->setValue(80);
    EXPECT_EQ(ole->value(), 48) << "above 71 becomes 48 at once";
    EXPECT_EQ(Cfg.OleMemo.FontSize, 48);
    // A small value waits for the focus to leave, as in every size field: a two-digit size
    // is typed one digit at a time, and its first digit alone is 7 or less.
    for (const auto &[typed, atOnce] : {std::pair{"12", 12}, std::pair{"5", 5}, std::pair{"24", 24}}) {
        // selectAll makes each typed value replace the previous one rather than append to it.
        // While focus stays, even 5 is taken as typed.
        ole->selectAll();
        QTest::keyClicks(ole, QString::fromLatin1(typed));
        EXPECT_EQ(ole->value(), atOnce) << typed;
        EXPECT_EQ(Cfg.OleMemo.FontSize, atOnce) << typed;
    }
    // 24 is within the bounds, so leaving keeps it.
    focusOut(ole);
    EXPECT_EQ(Cfg.OleMemo.FontSize, 24);
    ole->selectAll();
    QTest::keyClicks(ole, QStringLiteral("5"));
    focusOut(ole);
    // Typed 5 is raised to 7 on leaving, so 7 is the lower bound here.
    EXPECT_EQ(Cfg.OleMemo.FontSize, 7);

    SizeSpin *image = p.w().SettingsImage->font->sizeBox;
    image->setValue(3);
    EXPECT_EQ(Cfg.ImageMemo.FontSize, 3);
    focusOut(image);
    EXPECT_EQ(Cfg.ImageMemo.FontSize, 7);
    // From 7, five steps down stay at 7 and never pass the lower bound.
    image->stepBy(-5);
    EXPECT_EQ(image->value(), 7) << "the arrows stay within the bounds";
}

TEST(SettingsPanel, GeneralPageRefusesAnEmptyNameAndSwitchesTheOleDisplayCaptions)
{
    Panel p;
    p.w().MenuTooLCAClick();
    GeneralSettingsPage *page = p.w().SettingsGeneral;
    page->EditALL->setText(QStringLiteral("山田"));
    EXPECT_EQ(Cfg.UserName, QStringLiteral("山田"));
    // Clearing the recorded UI events makes the beep count below start from zero.
    p.ui.clear();
    // Clearing the name restores the previous text and leaves the setting unchanged. The status
    // text and one beep are the only feedback.
    page->EditALL->setText(QString());
    EXPECT_EQ(page->EditALL->text(), QStringLiteral("山田"));
    EXPECT_EQ(Cfg.UserName, QStringLiteral("山田"));
    EXPECT_EQ(p.w().statusText(2), QStringLiteral("利用者名は必ず入力して下さい"));
    EXPECT_EQ(p.ui.count(QStringLiteral("beep")), 1);

    page->SpinEdit6->setValue(12);
    EXPECT_EQ(Cfg.HistoryCount, 12);
    page->CheckBox3->setChecked(true);
    EXPECT_TRUE(Cfg.RestoreNodeSW);

    ASSERT_TRUE(Cfg.OleIconic);
    EXPECT_EQ(page->CheckBox9->text(), QStringLiteral("OLE ｱｲｺﾝ表示"));
    EXPECT_EQ(p.w().Button4->text(), QStringLiteral("ｱｲｺﾝ"));
    // The box and Button4 change their captions together with the flag.
    page->CheckBox9->setChecked(false);
    EXPECT_FALSE(Cfg.OleIconic);
    EXPECT_EQ(page->CheckBox9->text(), QStringLiteral("OLE 内容表示"));
    EXPECT_EQ(p.w().Button4->text(), QStringLiteral("表示"));

    p.w().ButtonCENDClick();
    // The values are read back by key, so only these entries are checked. OLEDISP "0" is the
    // iconic flag switched off, and the restore switch is stored as "1".
    IniFile ini(p.dir.file(QStringLiteral("exe/ORVANE.Ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Tree"), QStringLiteral("Name")), QStringLiteral("山田"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Tree"), QStringLiteral("Orvan履歴数"), 0), 12);
    EXPECT_EQ(ini.readString(QStringLiteral("Tree"), QStringLiteral("OLEDISP")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("Tree"), QStringLiteral("編集ﾉｰﾄﾞ復帰SW")), QStringLiteral("1"));
}

TEST(SettingsPanel, TitleOffClearsAndDisablesThePrintOptionsOnEnablesThem)
{
    Panel p;
    p.w().MenuTooLCAClick();
    PrintSettingsPage *page = p.w().SettingsPrint;
    // The title is off by default, so the four dependent boxes start disabled.
    EXPECT_FALSE(page->CheckBox5->isEnabled()) << "no title by default";
    page->CheckBox4->setChecked(true);
    for (QCheckBox *box : {page->CheckBox5, page->CheckBox6, page->CheckBox7, page->CheckBox8}) {
        EXPECT_TRUE(box->isEnabled());
        box->setChecked(true);
    }
    EXPECT_TRUE(Cfg.PrintFileName && Cfg.PrintDate && Cfg.PrintPageCount && Cfg.PrintSeparator);
    // Turning the title off and on again must leave the four boxes enabled and unchecked, with
    // every print flag false.
    page->CheckBox4->setChecked(false);
    page->CheckBox4->setChecked(true);
    for (QCheckBox *box : {page->CheckBox5, page->CheckBox6, page->CheckBox7, page->CheckBox8}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
    }
    EXPECT_FALSE(Cfg.PrintFileName || Cfg.PrintDate || Cfg.PrintPageCount || Cfg.PrintSeparator);
    EXPECT_TRUE(Cfg.PrintTitle);
}

TEST(SettingsPanel, ThumbnailFieldsTakeWholeNumbersOnly)
{
    Panel p;
    p.clickName(QStringLiteral("F"));
    p.w().ToolButtonSETClick();
    ThumbSettingsPage *page = p.w().SettingsThumb;
    EXPECT_EQ(page->EditNsS->text(), QStringLiteral("32"));
    page->EditNsL->setText(QStringLiteral("200"));
    EXPECT_EQ(Cfg.ThumbLarge, 200);
    // An empty width becomes 1 in both the field and the setting.
    page->EditNsW->setText(QString());
    EXPECT_EQ(page->EditNsW->text(), QStringLiteral("1"));
    EXPECT_EQ(Cfg.ThumbWidth, 1);
    p.ui.clear();
    // The height is expected to stay at 64, a value this test never sets, so "6x" is rejected and
    // reported exactly once.
    page->EditNsH->setText(QStringLiteral("6x"));
    EXPECT_EQ(Cfg.ThumbHeight, 64);
    EXPECT_EQ(p.ui.count(QStringLiteral("report")), 1);
}

TEST(SettingsPanel, TheImageCommentGivesRoomWhileOpenAndGetsItBackOnClosing)
{
    Panel p;
    // The window is shown and sized so the splitter has real heights. The total must exceed 400 to
    // allow a 300 comment.
    p.w().resize(800, 700);
    p.w().show();
    p.clickName(QStringLiteral("p.bmp"));
    ASSERT_TRUE(p.w().PanelGra->isVisible());
    const QList<int> sizes = p.w().Splitter4->sizes();
    const int total = sizes.at(0) + sizes.at(1);
    ASSERT_GT(total, 400);
    const auto comment = [&p] {
        // Without processing events, sizes() would still show the layout from before the panel
        // opened or closed.
        QApplication::processEvents(); // the panel's room is taken and given back by the layouts
        return p.w().Splitter4->sizes().at(1);
    };
    for (const int height : {300, 100}) {
        p.w().Splitter4->setSizes({total - height, height});
        ASSERT_EQ(comment(), height);
        // The panel takes 160 from the comment, with 10 as the floor. A height of 300 gives 140
        // while open, and 100 gives max(10, -60) = 10.
        const int whileOpen = qMax(10, height - 160);
        p.w().MenuTooLCTNClick();
        EXPECT_EQ(comment(), whileOpen);
        p.w().MenuTooLCTNClick(); // a second opening takes nothing more
        EXPECT_EQ(comment(), whileOpen);
        p.w().ToolButtonSETClick(); // closes
        EXPECT_EQ(comment(), height);
        p.w().ToolButtonSETClick(); // the image's own page
        EXPECT_EQ(comment(), whileOpen);
        p.w().ButtonCENDClick();
        EXPECT_EQ(comment(), height);
    }
    // Closed instead by the second pane's own command (Ctrl+W) on a memo: the next
    // opening on the image takes its room from the comment as it is then, and closing
    // gives that height back.
    p.w().MenuTooLCTNClick();
    p.clickName(QStringLiteral("m.TXT"));
    // MenuN2 is the second pane's close command. It hides the panel without going through
    // ButtonCEND, while the memo is current.
    p.w().MenuN2->trigger();
    ASSERT_FALSE(p.w().PanelB->isVisibleTo(&p.w()));
    p.clickName(QStringLiteral("p.bmp"));
    p.w().Splitter4->setSizes({total - 250, 250});
    ASSERT_EQ(comment(), 250);
    p.w().ToolButtonSETClick();
    // The next opening on the image takes 160 from the 250 set just before, giving 90.
    EXPECT_EQ(comment(), 250 - 160);
    p.w().ButtonCENDClick();
    EXPECT_EQ(comment(), 250);
}

TEST(SettingsPanel, OleButtonSwitchesTheFlagAndTheShownObject)
{
    Panel p;
    ASSERT_TRUE(Cfg.OleIconic);
    EXPECT_EQ(p.w().Button4->text(), QStringLiteral("ｱｲｺﾝ"));
    // With no object shown, the press still switches the flag and caption, and it reports a
    // message.
    p.w().Button4Click(); // nothing shown yet
    EXPECT_FALSE(Cfg.OleIconic);
    EXPECT_EQ(p.w().Button4->text(), QStringLiteral("表示"));
    EXPECT_EQ(p.ui.texts(QStringLiteral("message")), QStringList{QStringLiteral("OLEがありません")});

    p.w().Button4Click();
    // After the second press has restored the iconic flag, opening the PDF shows it as an icon.
    p.clickName(QStringLiteral("o.pdf"));
    EXPECT_EQ(p.w().OleContainer1->shown(), OleView::Shown::Icon);
    p.w().Button4Click();
    EXPECT_NE(p.w().OleContainer1->shown(), OleView::Shown::Icon);
    EXPECT_EQ(p.w().Button4->text(), QStringLiteral("表示"));
    p.w().MenuTooLCAClick();
    EXPECT_FALSE(p.w().SettingsGeneral->CheckBox9->isChecked()) << "the 全体 page shows the same switch";
    // The press with an object shown gives no message, so only the first two presses are counted.
    EXPECT_EQ(p.ui.count(QStringLiteral("message")), 2) << "only the two presses without an object";
}
