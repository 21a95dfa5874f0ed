// Following what other programs change while the window shows it: the shown memo, rich
// text or comment, the tree file, and copies a sync tool made of the shown node's file.
// What a change means is decided in tree/outsidechanges.h; here it reaches the views.
//
// Watched: the tree file's folder, the shown node's folder, the folders of open folder
// nodes (up to MaxOpenFoldersWatched), and the tree file and the shown files themselves
// (a file written in place tells only its own watch). Opening a tree adds two watches
// whatever its size; each folder the user opens adds one.

#include "app/ui/mainwindow.h"

#include "base/diskfile.h"
#include "base/globals.h"
#include "base/uiport.h"
#include "tree/commentheader.h"
#include "tree/folderwatch.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/outsidechanges.h"
#include "tree/ui/nodetreewidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// How long a change waits when the window is busy (a box is open, a command runs).
constexpr int BusyRetryMs = 200;
// Open folder nodes whose folders are watched at most. Each watch costs the system a
// little memory and the window a look when the tree is opened whole; beyond this the
// icons of open folders are checked as before, when a node is chosen.
constexpr int MaxOpenFoldersWatched = 2000;

// The caret and the scroll of a text view, put back after it took new content as far as
// they still make sense (a shorter text moves them to its end).
template <class Edit>
class PlaceInText
{
public:
    explicit PlaceInText(Edit *view)
        : m_view(view)
        , m_caret(view->textCursor().position())
        , m_scroll(view->verticalScrollBar()->value())
    {
    }
    void restore() const
    {
        QTextCursor cursor = m_view->textCursor();
        cursor.setPosition(qMin(m_caret, m_view->document()->characterCount() - 1));
        m_view->setTextCursor(cursor);
        m_view->verticalScrollBar()->setValue(qMin(m_scroll, m_view->verticalScrollBar()->maximum()));
    }

private:
    Edit *m_view;
    int m_caret;
    int m_scroll;
};

} // namespace

void TOrvaneF::connectWatch()
{
    m_watch = new FolderWatch(this);
    connect(m_watch, &FolderWatch::changed, this, &TOrvaneF::followOutsideChanges);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { noteOpenFolder(node, true); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) { noteOpenFolder(node, false); });
    connect(m_watch, &FolderWatch::limitReached, this, [this] {
        setStatus(2, QStringLiteral("変更の監視がシステムの上限に達しました。他のプログラムによる変更は保存するときに確かめます"));
    });
}

QString TOrvaneF::shownFilePath() const
{
    const QString path = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (path.isEmpty())
        return {};
    switch (NodeKind) {
    case KindMemo:
        return MemoText.isLoaded() ? path : QString();
    case KindRich:
        return RichText.isLoaded() ? path : QString();
    case KindImage:
    case KindOle:
        return CommentText.isLoaded() ? commentFilePath(path) : QString();
    default:
        return {};
    }
}

void TOrvaneF::updateWatch()
{
    if (!m_watch)
        return;
    if (TreeFileName.isEmpty() || BaseDir.isEmpty()) {
        m_watch->watchOnly({});
        return;
    }
    QSet<QString> folders{BaseDir};
    if (m_openFolders.size() <= MaxOpenFoldersWatched)
        for (auto it = m_openFolders.cbegin(); it != m_openFolders.cend(); ++it)
            folders.insert(it.key());
    QSet<QString> files{QFileInfo(TreeFileName).absoluteFilePath()};
    const QString node = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (!node.isEmpty() && NodeKind != KindFolder)
        folders.insert(QFileInfo(node).absolutePath());
    if (const QString shown = shownFilePath(); !shown.isEmpty())
        files.insert(shown);
    m_watch->watchOnly(folders, files);
}

void TOrvaneF::followOutsideChanges(const QSet<QString> &folders)
{
    // A tree that was not read whole takes nothing until it is opened again.
    if (m_destroyed || m_treeReadFailed)
        return;
    // Nothing changes under a command, a box or an edit of a node's name: the change
    // waits for them.
    if (!TreeReady || TreeBusy || SaveSuppressed || LabelEditing || QApplication::activeModalWidget()
        || QApplication::activePopupWidget()) {
        m_outsidePending.unite(folders);
        if (!m_outsideRetry) {
            m_outsideRetry = true;
            QTimer::singleShot(BusyRetryMs, this, [this] {
                m_outsideRetry = false;
                QSet<QString> pending;
                pending.swap(m_outsidePending);
                followOutsideChanges(pending);
            });
        }
        return;
    }
    if (folders.contains(BaseDir))
        followTreeFile();
    for (const QString &folder : folders)
        followNodeKinds(folder);
    const QString node = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (!node.isEmpty() && folders.contains(QFileInfo(node).absolutePath())) {
        followShownContent();
        noteConflictCopies();
        noteFilesWithoutNode();
    }
    updateWatch();
}

// Puts this note in status panel 2 in place of an earlier one that starts so ("" for
// none: the earlier one goes).
static void replaceStatusNote(TOrvaneF &w, const QString &note, const QString &startOfEarlier)
{
    // Notes are separated by a wide space and hold none themselves.
    QStringList notes = w.statusText(2).trimmed().split(QStringLiteral("　"), Qt::SkipEmptyParts);
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [&](const QString &n) { return n.startsWith(startOfEarlier); }),
                notes.end());
    if (!note.isEmpty())
        notes.append(note);
    w.setStatus(2, notes.join(QStringLiteral("　")));
}

void TOrvaneF::noteOpenFolder(QTreeWidgetItem *node, bool open)
{
    const QString folderPath = GetPateNode(node);
    const QString fs = NodePaths::fullPath(BaseDir, folderPath, node->text(0));
    if (fs.isEmpty())
        return;
    if (open)
        m_openFolders.insert(fs, {folderPath, node->text(0)});
    else
        m_openFolders.remove(fs);
    // Opening a folder with everything below it opens many at once: the watch follows
    // once, after them.
    static const char *const queued = "watchUpdateQueued";
    if (!property(queued).toBool()) {
        setProperty(queued, true);
        QTimer::singleShot(0, this, [this] {
            setProperty(queued, false);
            updateWatch();
        });
    }
}

void TOrvaneF::rememberOpenFolders()
{
    m_openFolders.clear();
    NodePaths::FullPaths paths(BaseDir); // the open folders of one folder share its look-up
    TreeView1->forEachNode([&](QTreeWidgetItem *node, int) {
        if (!node->isExpanded())
            return;
        const QString folderPath = GetPateNode(node);
        const QString fs = paths.of(folderPath, node->text(0));
        if (!fs.isEmpty())
            m_openFolders.insert(fs, {folderPath, node->text(0)});
    });
    updateWatch();
}

// The nodes whose files live in this folder: the top-level nodes for the tree's folder,
// else the children of the open folder node that is this folder.
static QList<QTreeWidgetItem *> nodesIn(const TOrvaneF &w, const QString &fsFolder,
                                        const QHash<QString, QPair<QString, QString>> &openFolders, QString *folderPath)
{
    QList<QTreeWidgetItem *> out;
    if (fsFolder == BaseDir) {
        *folderPath = QStringLiteral("\\");
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i)
            out.append(w.TreeView1->topLevelItem(i));
        return out;
    }
    const auto open = openFolders.constFind(fsFolder);
    if (open == openFolders.cend())
        return out;
    QTreeWidgetItem *parent = w.findNode(open->first, open->second);
    if (!parent)
        return out;
    *folderPath = NodePaths::childFolderPath(open->first, open->second);
    for (int i = 0; i < parent->childCount(); ++i)
        out.append(parent->child(i));
    return out;
}

void TOrvaneF::followNodeKinds(const QString &fsFolder)
{
    // A node whose file went away shows as unknown; made again, it gets its kind back.
    // Nothing is added to the tree or taken from it.
    QString folderPath;
    for (QTreeWidgetItem *node : nodesIn(*this, fsFolder, m_openFolders, &folderPath)) {
        const QString name = node->text(0);
        const QString ext = NodePaths::extOf(name);
        const int icon = iconIndexFor(NodeTypeSet(NodePaths::fullPath(BaseDir, folderPath, name), ext), ext);
        if (node->data(0, NodeTreeWidget::IconIndexRole).toInt() != icon)
            setNodeIcon(node, icon);
    }
}

void TOrvaneF::noteFilesWithoutNode()
{
    const QString node = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    const QString fsFolder = QFileInfo(node).absolutePath();
    QString folderPath;
    QSet<QString> named;
    for (QTreeWidgetItem *item : nodesIn(*this, fsFolder, m_openFolders, &folderPath))
        named.insert(item->text(0));
    if (named.isEmpty())
        return; // the folder of a node that is not open on screen
    const QString treeFile = QFileInfo(TreeFileName).fileName();
    int without = 0;
    for (const QString &entry : QDir(fsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (named.contains(entry) || entry == treeFile || entry.startsWith(u'.'))
            continue;
        if (entry.endsWith(QStringLiteral(".TMEM"), Qt::CaseInsensitive)
            && named.contains(entry.left(entry.size() - 5)))
            continue; // a node's comment
        ++without;
    }
    replaceStatusNote(*this, without > 0 ? QStringLiteral("このフォルダーにはノードのないファイルが %1 個あります").arg(without)
                                  : QString(),
                      QStringLiteral("このフォルダーにはノードのないファイルが "));
}

void TOrvaneF::followShownContent()
{
    const QString path = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (path.isEmpty())
        return;
    using OutsideChanges::ForView;
    ForView what = ForView::Nothing;
    QString file;
    if (NodeKind == KindRich) {
        if (!RichText.isLoaded())
            return;
        RichText.retarget(path);
        file = path;
        what = RichText.outsideChange(RichEdit1->document());
    } else {
        GuardedText *text = nullptr;
        QPlainTextEdit *view = nullptr;
        if (NodeKind == KindMemo) {
            text = &MemoText;
            view = Memo1;
            file = path;
        } else if (NodeKind == KindImage || NodeKind == KindOle) {
            text = &CommentText;
            view = NodeKind == KindImage ? MemoG : MemoOLE;
            file = commentFilePath(path);
        }
        if (!text || !text->isLoaded())
            return;
        text->retarget(file);
        what = text->outsideChange(view->toPlainText());
        if (what == ForView::Take) {
            m_deletedSaid.clear();
            if (text->takeNewContentIfUntouched(view->toPlainText())) {
                const PlaceInText place(view);
                view->setPlainText(text->text());
                text->setShown(view->toPlainText());
                place.restore();
                setStatus(2, QStringLiteral("他のプログラムが変更した内容を表示しています"));
            }
            return;
        }
    }
    switch (what) {
    case ForView::Nothing:
        m_deletedSaid.clear();
        return;
    case ForView::Take: { // the rich text
        m_deletedSaid.clear();
        const PlaceInText place(RichEdit1);
        if (!RichText.takeNewContentIfUntouched(RichEdit1->document()))
            return;
        place.restore();
        setStatus(2, QStringLiteral("他のプログラムが変更した内容を表示しています"));
        return;
    }
    case ForView::Ask:
        // The user typed and the file changed: the question comes now, not at the next
        // save, with the choices every conflicting save offers.
        m_deletedSaid.clear();
        TSaveNode(NodeName);
        return;
    case ForView::Deleted:
        if (m_deletedSaid == file)
            return;
        m_deletedSaid = file;
        setStatus(2, QStringLiteral("%1 は他のプログラムで削除されました。表示中の内容は残っています")
                         .arg(QFileInfo(file).fileName()));
        return;
    }
}

void TOrvaneF::noteConflictCopies()
{
    const QString path = NodePaths::fullPath(BaseDir, NodePath, NodeName);
    if (path.isEmpty() || NodeKind == KindFolder)
        return;
    const QFileInfo info(path);
    const QStringList copies = OutsideChanges::conflictCopiesOf(
        info.fileName(), QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System));
    replaceStatusNote(*this, copies.isEmpty() ? QString()
                                       : QStringLiteral("同期による競合コピーがあります: %1").arg(copies.join(QStringLiteral("、"))),
                      QStringLiteral("同期による競合コピーがあります: "));
}

void TOrvaneF::followTreeFile()
{
    if (!m_treeFileKnown || m_treeReadFailed)
        return;
    const bool exists = QFileInfo::exists(TreeFileName);
    const DiskFile::ReadResult now = exists ? DiskFile::read(TreeFileName) : DiskFile::ReadResult{};
    if (exists && !now.ok)
        return; // unreadable for now: the next write says why
    using OutsideChanges::ForTree;
    switch (OutsideChanges::forTreeFile(m_treeFileBytes, exists, now.bytes, TreeDirty)) {
    case ForTree::Nothing:
        return;
    case ForTree::WritePending:
        Timer1Timer();
        return;
    case ForTree::Reload:
        reloadTreeInPlace();
        return;
    case ForTree::KeepBoth: {
        // Both changed: the other program's version is kept beside under a dated name,
        // the tree on screen goes into the file, and the user is told where the other is.
        const QString beside = ContentGuard::besidePath(TreeFileName, QDateTime::currentDateTime());
        QString error;
        if (!DiskFile::writeAtomic(beside, now.bytes, &error)) {
            ui().reportError(error);
            return;
        }
        m_treeFileBytes = now.bytes;
        TreeDirty = !TreeWrite();
        ui().showMessage(QStringLiteral("Treeﾌｧｲﾙ %1 は他のプログラムでも変更されていました。\r"
                                        "表示中のツリーを保存し、他のプログラムの内容は次のファイルに残しました。\r%2")
                             .arg(TreeFileName, QDir::toNativeSeparators(beside)));
        return;
    }
    }
}
