// How the window shows the tree and the current node, without changing any document:
// word wrap, the second pane under a text memo, hiding the tree panel, expanding and
// collapsing the whole tree, and the enabling of the tree's pop-up menu.

#include "app/ui/mainwindow.h"

#include "base/appsettings.h"
#include "base/globals.h"
#include "base/uiport.h"
#include "tree/guardedtext.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/ui/nodetreewidget.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QString kTwoPaneCaption = QStringLiteral("2画面");

} // namespace

void TOrvaneF::connectViewModes()
{
    connect(ToolButtonW, &QAction::triggered, this, &TOrvaneF::ToolButtonWClick);
    connect(MenuNW, &QAction::triggered, this, &TOrvaneF::ToolButtonWClick);
    connect(ToolButton2, &QAction::triggered, this, &TOrvaneF::ToolButton2Click);
    connect(MenuN2, &QAction::triggered, this, &TOrvaneF::ToolButton2Click);
    connect(MenuFTV, &QAction::triggered, this, &TOrvaneF::MenuFTVClick);
    connect(PMenuTreeOpen, &QAction::triggered, this, &TOrvaneF::PMenuTreeOpenClick);
    connect(PMenuTreeClose, &QAction::triggered, this, &TOrvaneF::PMenuTreeCloseClick);
    connect(PopupMenuTree, &QMenu::aboutToShow, this, &TOrvaneF::PopupMenuTreePopup);
}

bool TOrvaneF::searchResultsShown() const
{
    return PageControl1->tabText(0) == QStringLiteral("検索");
}

void TOrvaneF::ShowTabs(bool show)
{
    PageControl1->setVisible(show);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, show);
}

void TOrvaneF::ToolButtonWClick()
{
    Cfg.MemoWrap = !Cfg.MemoWrap;
    // Search results keep one line per hit; the second pane wraps like the memos.
    ApplyMemoWrap(!searchResultsShown());
}

void TOrvaneF::ToolButton2Click()
{
    if (NodeKind != KindMemo)
        return;
    if (!PanelB->isHidden()) {
        // Closed by its own button: it stays closed at the next node too, and an image's
        // comment gets back the room the panel took, as when 閉じる closes it.
        PanelB->hide();
        restoreCommentArea();
        BottomPanelOn = false;
        return;
    }
    // The pane shows the file as just written; a memo that could not be written would
    // show something else than the editor, so it is not opened then.
    if (!TSaveNode(NodeName))
        return;
    // Read as the memo view reads it: a file that cannot be read, or is too large to
    // show, is said so instead of being shown as an empty memo.
    const QString path = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    GuardedText file;
    QString error;
    if (!file.load(path, &error)) {
        if (error.isEmpty())
            error = QFileInfo::exists(path) ? QStringLiteral("ファイル %1 を開けません。(通常のファイルではありません)").arg(path)
                                            : QStringLiteral("ファイル %1 がありません。").arg(path);
        ui().reportError(error);
        return;
    }
    ShowTabs(false);
    BottomPanelOn = true;
    PageControl1->setTabText(0, kTwoPaneCaption);
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentIndex(0);
    PageControl1->show();

    MemoF->setPlainText(file.text());
    MemoF->setReadOnly(true);
    ApplyMemoWrap();
    PanelB->show();
}

void TOrvaneF::MenuFTVClick()
{
    PanelTree->setVisible(PanelTree->isHidden());
    MenuFTV->setText(PanelTree->isHidden() ? QStringLiteral("表示") : QStringLiteral("非表示"));
}

void TOrvaneF::PMenuTreeOpenClick()
{
    // The open folders are taken all at once below; one by one as the view announces
    // them, each would be looked up on disk once more.
    {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->expandAll();
    }
    rememberOpenFolders();
}

void TOrvaneF::PMenuTreeCloseClick()
{
    // Nothing here listens for single folders closing; without the blocker the view
    // announces each of a large tree's open folders one by one.
    {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->collapseAll();
    }
    rememberOpenFolders();
}

void TOrvaneF::PopupMenuTreePopup()
{
    for (QAction *item : {PMenuTreeOpen, PMenuTreeClose, PMenuTreeG, MenuTreeM})
        item->setEnabled(true);
    if (NodeKind != KindFolder) {
        PMenuTreeG->setEnabled(false);
        MenuTreeM->setEnabled(false);
    }
}
