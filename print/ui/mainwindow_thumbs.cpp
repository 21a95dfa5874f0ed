// The thumbnail grid: every picture of the current folder node in DrawGrid1, with its
// own menu of cell sizes. The grid is for looking only; clicks do nothing.

#include "app/ui/mainwindow.h"

#include "base/appsettings.h"
#include "base/globals.h"
#include "print/thumblayout.h"
#include "print/ui/thumbcelldelegate.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

void TOrvaneF::setupThumbGrid()
{
    DrawGrid1->horizontalHeader()->hide();
    DrawGrid1->verticalHeader()->hide();
    for (QHeaderView *header : {DrawGrid1->horizontalHeader(), DrawGrid1->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setDefaultSectionSize(ThumbStartCellSize);
    }
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DrawGrid1->setItemDelegate(new ThumbCellDelegate(&Thumbs, DrawGrid1));

    PopupMenuSam = new QMenu(this);
    PopupMenuSam->setObjectName(QStringLiteral("PopupMenuSam"));
    const struct { QAction **item; const char *name; const char *caption; } items[] = {
        {&gSizeS, "gSizeS", "画像ｻｲｽﾞ小"},
        {&gSizeM, "gSizeM", "画像ｻｲｽﾞ中"},
        {&gSizeB, "gSizeB", "画像ｻｲｽﾞ大"},
        {&gSizeN, "gSizeN", "画像ｻｲｽﾞ変更"},
    };
    for (const auto &i : items) {
        *i.item = PopupMenuSam->addAction(QString::fromUtf8(i.caption));
        (*i.item)->setObjectName(QString::fromLatin1(i.name));
        QAction *action = *i.item;
        connect(action, &QAction::triggered, this, [this, action] { gSizeMClick(action); });
    }
    DrawGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DrawGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenuSam->popup(DrawGrid1->viewport()->mapToGlobal(pos));
    });

    connect(&Thumbs, &ThumbList::pictureReady, this, [this](int index) {
        const int columns = DrawGrid1->columnCount();
        if (columns > 0)
            DrawGrid1->viewport()->update(DrawGrid1->visualRect(DrawGrid1->model()->index(index / columns, index % columns)));
    });
    connect(PMenuTreeG, &QAction::triggered, this, &TOrvaneF::PMenuTreeGClick);
}

void TOrvaneF::PMenuTreeGClick()
{
    Thumbs.clear();
    if (NodeKind != KindFolder)
        return;
    const QString folder = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The pictures arrive as they are decoded; the grid is shown at once.
    if (Thumbs.start(folder + u'/', ThumbList::keepSizeFor(Cfg)) == 0)
        return;
    for (QWidget *panel : {PanelMemo, PanelRichEdit, PanelGra, PanelOLE})
        panel->hide();
    PanelSam->show();
    // The grid's width decides the columns: let it take its place first.
    PanelC->layout()->activate();
    ThumbLayout(Thumbs.count());
}

void TOrvaneF::ThumbLayout(int count)
{
    // Counted on the room without scroll bars: at this point the viewport's width still
    // reflects the scroll bars the previous shape needed.
    const QSize cell(DrawGrid1->horizontalHeader()->defaultSectionSize(), DrawGrid1->verticalHeader()->defaultSectionSize());
    const int scrollBar = DrawGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DrawGrid1->verticalScrollBar());
    const ThumbGridShape shape = thumbGridShape(count, DrawGrid1->maximumViewportSize(), cell, scrollBar);
    // Emptied first, so that every row and column takes the default size again.
    DrawGrid1->setRowCount(0);
    DrawGrid1->setColumnCount(0);
    DrawGrid1->setColumnCount(shape.columns);
    DrawGrid1->setRowCount(shape.rows);
    DrawGrid1->viewport()->update();
}

void TOrvaneF::gSizeMClick(QAction *item)
{
    const QSize cell = thumbCellSize(item->text(), Cfg);
    if (!cell.isValid())
        return;
    DrawGrid1->horizontalHeader()->setDefaultSectionSize(qMax(1, cell.width()));
    DrawGrid1->verticalHeader()->setDefaultSectionSize(qMax(1, cell.height()));
    ThumbLayout(Thumbs.count());
}

// Sizes typed on the settings page apply to the grid at once, shown or not; a size
// below one pixel gives cells one pixel wide or high.
void TOrvaneF::ApplyThumbCellWidth(int width)
{
    DrawGrid1->horizontalHeader()->setDefaultSectionSize(qMax(1, width));
    Thumbs.reload(ThumbList::keepSizeFor(Cfg)); // a larger size needs more pixels
    ThumbLayout(Thumbs.count());
}

void TOrvaneF::ApplyThumbCellHeight(int height)
{
    DrawGrid1->verticalHeader()->setDefaultSectionSize(qMax(1, height));
    Thumbs.reload(ThumbList::keepSizeFor(Cfg));
    ThumbLayout(Thumbs.count());
}
