/*
 * Drives the real main window from tests. The constructor writes the tree file in Shift-JIS into a
 * temporary folder and builds the window on it. The helpers select, edit, drag and close as the
 * user does, by setting the tree's current item and calling the window's own handlers, or by
 * sending Qt drag events to the tree's viewport.
 */
#include "support/windowfixture.h"

#include "tree/ui/nodetreewidget.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

#include <memory>

WindowFixture::WindowFixture(const QString &treeText, bool activate)
{
    exePath = dir.makeExeDir();
    treePath = dir.file(QStringLiteral("docs/T.Orvan"));
    dir.createSjisFile(QStringLiteral("docs/T.Orvan"), treeText);
    window = std::make_unique<TOrvaneF>(exePath, QStringList{treePath});
    if (activate)
        window->FormActivate();
}

WindowFixture::~WindowFixture()
{
    // The window goes while the test folder and the recording port still exist.
    window.reset();
}

QTreeWidgetItem *WindowFixture::item(int absoluteIndex)
{
    return window->nodeAt(absoluteIndex);
}

void WindowFixture::click(int absoluteIndex)
{
    window->TreeView1->setCurrentItem(item(absoluteIndex));
    // The mouse-up handler is what reacts to a click, so it runs only after the current item is
    // set.
    window->TreeView1MouseUp();
}

void WindowFixture::clickName(const QString &name)
{
    // With no node of that name, nothing is selected and no handler runs.
    for (QTreeWidgetItemIterator it(window->TreeView1); *it; ++it) {
        if ((*it)->text(0) == name) {
            window->TreeView1->setCurrentItem(*it);
            window->TreeView1MouseUp();
            return;
        }
    }
}

QLineEdit *WindowFixture::openEditor()
{
    return qobject_cast<QLineEdit *>(window->TreeView1->indexWidget(window->TreeView1->currentIndex()));
}

void WindowFixture::dragOnto(int from, int into)
{
    // The window is shown at a fixed size so that visualItemRect returns real geometry; 4 pixels
    // in from the left edge falls inside the item's row.
    window->resize(900, 700);
    window->show();
    const QRect r = window->TreeView1->visualItemRect(item(into));
    dragNode(from, QPoint(r.left() + 4, r.center().y()));
}

void WindowFixture::close()
{
    window->close();
}

bool WindowFixture::dragNode(int from, const QPoint &pos, bool drop)
{
    NodeTreeWidget *tree = window->TreeView1;
    tree->setCurrentItem(item(from));
    std::unique_ptr<QMimeData> data(tree->nodeDragMimeData());
    QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    // Acceptance is read from the move event, and when drop is true the drop is sent whether or
    // not the move was accepted.
    const bool accepted = move.isAccepted();
    if (drop) {
        QDropEvent dropEvent(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &dropEvent);
    }
    return accepted;
}
