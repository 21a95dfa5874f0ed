#pragma once
// Builds the real main window over a temporary executable folder and tree, with a
// recording UI port, and opens the tree as the first activation does.

#include "app/ui/mainwindow.h"
#include "support/recordingui.h"
#include "support/testdir.h"

#include <QStringList>
#include <memory>

class QLineEdit;
class QPoint;
class QTreeWidgetItem;

class WindowFixture
{
public:
    // treeText is the tree file's content (UTF-8 here, written as Shift-JIS) at
    // dir/"docs/T.Orvan"; the window is created with that file as its argument.
    explicit WindowFixture(const QString &treeText = {}, bool activate = true);
    ~WindowFixture();

    TestDir dir;
    RecordingUi ui;
    std::unique_ptr<TOrvaneF> window;
    QString exePath;
    QString treePath;

    TOrvaneF &w() { return *window; }
    // Selects the node at this absolute index as a mouse click does.
    void click(int absoluteIndex);
    // Selects the first node with this name (pre-order) as a mouse click does.
    void clickName(const QString &name);
    QTreeWidgetItem *item(int absoluteIndex);
    // Drags node `from` onto the middle of node `into`'s text, as the mouse does (the
    // window is shown for it).
    void dragOnto(int from, int into);
    // Closes the window as the user does (content and settings written).
    void close();
    // The in-place editor open on the current node, if any.
    QLineEdit *openEditor();
    // Drags node `from` (it becomes the selected node, as pressing on it does) inside the
    // tree to `pos` (a point of its viewport) and drops it there unless `drop` is false.
    // Returns whether the tree accepted the drag there.
    bool dragNode(int from, const QPoint &pos, bool drop = true);
};
