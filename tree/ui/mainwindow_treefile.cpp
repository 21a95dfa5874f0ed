// The tree file and the tree control: reading, writing, opening and creating trees,
// and the walk that gives every node its icon.

#include "app/ui/mainwindow.h"

#include "base/beneath.h"
#include "base/diskfile.h"
#include "base/globals.h"
#include "base/programfiles.h"
#include "base/memoryrelease.h"
#include "base/uiport.h"
#include "base/writeaccess.h"
#include "formats/anicursor.h"
#include "nodeops/leftovers.h"
#include "tree/nodekind.h"
#include "tree/nodepath.h"
#include "tree/preorderkinds.h"
#include "tree/treefile.h"
#include "tree/treeimage.h"
#include "tree/ui/nodetreewidget.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSignalBlocker>

#include <future>
#include <optional>
#include <system_error>

namespace {
// The name's bytes as read from the tree file, kept only where encoding the name would
// not give them back (the rest are written from their text, to the same bytes).
constexpr int RawNameRole = NodeTreeWidget::RawNameRole;

const QString kOrvanFilter = QStringLiteral("Orvanﾌｧｲﾙ (*.Orvan)");
const QString kOrvanFilterNew = QStringLiteral("Orvanファイル (*.Orvan)");
} // namespace

void TOrvaneF::fillTree(const QList<TreeLine> &nodes)
{
    m_renameWritten = -1;
    TreeView1->fill(nodes);
}

bool TOrvaneF::TreeWrite(const QTreeWidgetItem *renamed, const QString &newName)
{
    // Said once, when the read failed; every later write is refused without a word.
    if (m_treeReadFailed)
        return false;
    m_renameWritten = -1; // whatever this write does, the tree file follows the control from here
    // The tree control keeps the file's bytes for its nodes up to date line by line; only
    // after a change it could not follow are they made again from every node.
    if (!TreeView1->hasImage())
        TreeView1->setImage(TreeImage(TreeView1->allLines()));
    const TreeImage &image = TreeView1->image();
    QByteArray bytes = image.bytes();
    qsizetype unencodable = image.unencodable();
    if (renamed) {
        // The renamed node's line with the name the control has not taken yet.
        const int index = TreeView1->absoluteIndexOf(const_cast<QTreeWidgetItem *>(renamed));
        int level = 0;
        for (const QTreeWidgetItem *p = renamed->parent(); p; p = p->parent())
            ++level;
        TreeImage::Lines line;
        line.add(level, newName);
        TreeImage withNewName = image;
        withNewName.replace(index, 1, line);
        bytes = withNewName.bytes();
        unencodable = withNewName.unencodable();
    }
    if (unencodable > 0) {
        // Which characters, from the names themselves.
        TreeWriter writer;
        TreeView1->forEachNode([&](QTreeWidgetItem *item, int level) {
            writer.add(level, item == renamed ? newName : item->text(0),
                       item == renamed ? QByteArray() : item->data(0, RawNameRole).toByteArray());
        });
        ui().reportError(QStringLiteral("Treeﾌｧｲﾙ %1 に保存できない文字がノード名にあります: %2")
                             .arg(TreeFileName, writer.finish().unencodable));
        return false;
    }
    if (m_treeDropsBytes && bytes == m_treeAsRead)
        return true; // untouched: the file keeps the bytes the tree cannot hold
    return writeTreeFileBytes(bytes);
}

bool TOrvaneF::writeTreeFileBytes(const QByteArray &bytes)
{
    // Another program may have changed the tree file since it was read or last written;
    // its version is not written over. A file deleted meanwhile is made again from the
    // tree on screen.
    const DiskFile::ReadResult now = DiskFile::read(TreeFileName);
    if (m_treeFileKnown && now.ok && now.bytes != m_treeFileBytes) {
        if (!m_quietTreeWrite)
            ui().reportError(QStringLiteral("Treeﾌｧｲﾙ %1 は他のプログラムで変更されています。\r"
                                            "変更を上書きしないため、ツリーの変更は保存しませんでした。\r"
                                            "Treeﾌｧｲﾙを開き直してください。")
                                 .arg(TreeFileName));
        return false;
    }
    // Nothing to write: the file holds these very bytes already.
    if (m_treeFileKnown && now.ok && now.bytes == m_treeFileBytes && bytes == m_treeFileBytes) {
        m_treeWrittenAt = TreeView1->changeCount();
        return true;
    }
    if (m_treeDropsBytes && !keepOriginalTreeFile())
        return false;
    QString error;
    if (!DiskFile::writeAtomic(TreeFileName, bytes, &error)) {
        if (!m_quietTreeWrite)
            ui().reportError(error);
        return false;
    }
    if (m_treeFileKnown && !now.ok && !m_quietTreeWrite)
        ui().showMessage(QStringLiteral("Treeﾌｧｲﾙ %1 が削除されていたため、表示中のツリーで作り直しました。").arg(TreeFileName));
    m_treeFileBytes = bytes;
    m_treeFileKnown = true;
    m_treeWrittenAt = TreeView1->changeCount();
    return true;
}

bool TOrvaneF::treeChangeRefused()
{
    if (WriteAccess::file(TreeFileName))
        return false;
    ui().reportError(QStringLiteral("Treeﾌｧｲﾙ %1 (またはそのフォルダー) は読み取り専用のため、"
                                    "ツリーを変更する操作はできません。")
                         .arg(TreeFileName));
    return true;
}

bool TOrvaneF::keepOriginalTreeFile()
{
    const DiskFile::ReadResult original = DiskFile::read(TreeFileName);
    QString error = original.error;
    if (original.ok) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString kept = TreeFileName + u'.' + stamp + QStringLiteral(".bak");
        for (int n = 2; QFileInfo::exists(kept); ++n)
            kept = TreeFileName + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
        if (DiskFile::writeAtomic(kept, original.bytes, &error)) {
            m_treeDropsBytes = false;
            m_treeAsRead.clear();
            ui().showMessage(QStringLiteral("Treeﾌｧｲﾙ %1 にはツリーに入らない部分 (NUL 以降) があるため、"
                                            "書き込む前に元のファイルを %2 に残しました。")
                                 .arg(TreeFileName, kept));
            return true;
        }
    }
    ui().reportError(QStringLiteral("Treeﾌｧｲﾙ %1 の元のファイルを残せないため、書き込みません。(%2)")
                         .arg(TreeFileName, error));
    return false;
}

// Reads a tree file into the tree control. On a level error the nodes before the bad
// line stay; on any failure the file is marked so that it is never written over.
static bool readTreeInto(const QString &path, QList<TreeLine> *nodesOut, QString *error, bool *opened,
                         bool *dropsBytes, QByteArray *bytesOut)
{
    const DiskFile::ReadResult file = DiskFile::read(path);
    *opened = file.ok;
    if (!file.ok) {
        *error = file.error;
        return false;
    }
    *bytesOut = file.bytes;
    TreeReadResult parsed = parseTreeFile(file.bytes);
    *nodesOut = std::move(parsed.nodes);
    if (dropsBytes)
        *dropsBytes = parsed.dropsBytes;
    if (!parsed.ok) {
        *error = parsed.errorMessage();
        return false;
    }
    return true;
}

bool TOrvaneF::OpenTree(const QString &path)
{
    LoadBusyCursor();
    TreeBusy = true;
    QList<TreeLine> nodes;
    QString error;
    bool fileOpened = false;
    bool dropsBytes = false;
    QByteArray bytes;
    const bool read = readTreeInto(path, &nodes, &error, &fileOpened, &dropsBytes, &bytes);
    // The kinds of a tree read whole are looked up on disk while the tree control is
    // filled: on a large tree the two take about as long as each other.
    std::future<QList<int>> kindsAhead;
    int misnamed = 0;
    if (read) {
        try {
            kindsAhead = std::async(std::launch::async, [&nodes, &misnamed, folder = QFileInfo(path).absolutePath(),
                                                         exts = MemoExtList] {
                return preorderKindsOf(nodes, folder, exts, 20000, &misnamed);
            });
        } catch (const std::system_error &) {
            // No thread to spare: TreeIni looks the kinds up itself.
        }
    }
    if (fileOpened) {
        // A file that could be opened replaces the tree, even when a level error
        // stopped the reading part way.
        TreeView1->setUpdatesEnabled(false);
        TreeView1->clear();
        fillTree(nodes);
        TreeView1->setUpdatesEnabled(true);
    }
    if (!read) {
        // A file that could not even be opened leaves the previous tree on screen; it
        // must not go into that file when TreeFileName already names it.
        if (fileOpened || QFileInfo(path).absoluteFilePath() == QFileInfo(TreeFileName).absoluteFilePath()) {
            m_treeReadFailed = true;
            error += u'\n' + QStringLiteral("Treeﾌｧｲﾙ %1 は読み込みに失敗したため、書き込みません。").arg(path);
        }
        RestoreCursor();
        ui().reportError(error);
        return false; // TreeBusy stays set: selections are ignored until a tree is read whole
    }
    const QList<int> kinds = kindsAhead.valid() ? kindsAhead.get() : QList<int>();
    m_treeReadFailed = false;
    // The bytes the tree cannot hold stay on disk until the tree is changed; then the
    // original is kept beside the file before the first write.
    m_treeDropsBytes = dropsBytes;
    m_treeAsRead = dropsBytes ? serializeTree(nodes).bytes : QByteArray();
    m_treeFileBytes = bytes;
    m_treeFileKnown = true;
    m_timerWriteFailed = false;
    TreeBusy = false;
    nodes = {};
    BaseDir = QFileInfo(path).absolutePath();
    Beneath::setRoot(BaseDir); // from now on nothing outside it is changed through a node
    Leftovers::removeIn(BaseDir); // what a write of the tree file killed half way left beside it
    TreeReady = false;
    AddHistory(path);
    setWindowTitle(ProgName + QStringLiteral("：") + path);
    HideContentPanels();
    TreeIni(kinds);
    if (!WriteAccess::file(path)) {
        // Opened for reading: said once here, and again by any command that would change it.
        if (statusText(2).trimmed() == u"読み取り専用")
            setStatus(2, QString());
        addStatusNote(QStringLiteral("読み取り専用のTreeです"));
    }
    if (misnamed > 0)
        addStatusNote(QStringLiteral("名前の大文字・小文字か文字コードだけがノードと違うファイル・フォルダーが%1件"
                                     "あります（フォルダーノード修復でノードの名前にできます）")
                          .arg(misnamed));
    ReturnFreedMemory(); // what reading and classifying a large tree left behind
    RestoreCursor();
    return true;
}

int TOrvaneF::setKindIcons(const QList<int> &kindsInOrder)
{
    const bool known = kindsInOrder.size() == nodeCount();
    std::optional<PreorderKinds> kinds;
    if (!known)
        kinds.emplace(BaseDir, MemoExtList);
    int count = 0;
    TreeView1->forEachNode([&](QTreeWidgetItem *item, int depth) {
        const QString name = item->text(0);
        const QString ext = NodePaths::extOf(name);
        const int kind = known ? kindsInOrder.at(count) : kinds->next(depth, name, ext);
        setNodeIcon(item, iconIndexFor(kind, ext));
        ++count;
    });
    return count;
}

bool TOrvaneF::reloadTreeInPlace()
{
    // Open folders and the current node by their place: the names from the top down.
    const auto keyOf = [](QStringList &names, QTreeWidgetItem *item, int level) {
        names.resize(level);
        names.append(item->text(0));
        return names.join(u'\n');
    };
    QSet<QString> open;
    QString currentKey;
    {
        QStringList names;
        QTreeWidgetItem *current = TreeView1->currentItem();
        TreeView1->forEachNode([&](QTreeWidgetItem *item, int level) {
            const QString key = keyOf(names, item, level);
            if (item->isExpanded())
                open.insert(key);
            if (item == current)
                currentKey = key;
        });
    }
    QList<TreeLine> nodes;
    QString error;
    bool opened = false;
    bool dropsBytes = false;
    QByteArray bytes;
    if (!readTreeInto(TreeFileName, &nodes, &error, &opened, &dropsBytes, &bytes)) {
        // The tree on screen stays, and so does the record of the file: the next change
        // of the tree is refused with the usual message instead of writing over it.
        setStatus(2, QStringLiteral("Treeﾌｧｲﾙが他のプログラムで変更されましたが、読み直せませんでした"));
        return false;
    }
    TreeBusy = true;
    {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->setUpdatesEnabled(false);
        TreeView1->clear();
        fillTree(nodes);
        setKindIcons({});
        QStringList names;
        QTreeWidgetItem *current = nullptr;
        TreeView1->forEachNode([&](QTreeWidgetItem *item, int level) {
            const QString key = keyOf(names, item, level);
            if (open.contains(key))
                item->setExpanded(true);
            if (!current && key == currentKey)
                current = item;
        });
        if (current) {
            TreeView1->setCurrentItem(current);
            TreeView1->scrollToItem(current);
        }
        TreeView1->setUpdatesEnabled(true);
    }
    TreeBusy = false;
    rememberOpenFolders();
    m_treeDropsBytes = dropsBytes;
    m_treeAsRead = dropsBytes ? serializeTree(nodes).bytes : QByteArray();
    m_treeFileBytes = bytes;
    m_treeFileKnown = true;
    m_treeWrittenAt = TreeView1->changeCount();
    // The shown content stays bound to its file: a node that is gone from the tree leaves
    // its text on screen, and what the user typed is still saved there at the next choice.
    setStatus(2, QStringLiteral("Treeﾌｧｲﾙが他のプログラムで変更されたため、読み直しました"));
    return true;
}

void TOrvaneF::TreeIni()
{
    TreeIni(QList<int>());
}

void TOrvaneF::TreeIni(const QList<int> &kindsInOrder)
{
    if (TreeView1->topLevelItemCount() == 0) {
        TreeReady = true;
        return;
    }
    TreeView1->hide();
    TreeBusy = true;
    const int count = setKindIcons(kindsInOrder);
    TreeBusy = false;
    TreeView1->collapseAll();
    m_openFolders.clear();
    TreeView1->show();
    QTreeWidgetItem *first = TreeView1->topLevelItem(0);
    TreeView1->setCurrentItem(first);
    TreeView1->setFocus();

    NodePath = GetPateNode(first);
    NodeName = first->text(0);
    NodeExt = NodePaths::extOf(NodeName);
    NodeKind = NodeTypeSet(NodePaths::fullPath(BaseDir, NodePath, NodeName), NodeExt);
    TReadNode();
    setStatus(0, QStringLiteral("第%1階層").arg(1));
    setStatus(1, QStringLiteral(" %1/%2").arg(1).arg(count));
    TreeReady = true;
}

bool TOrvaneF::CreateAndLoadTree(const QString &path)
{
    if (QFileInfo::exists(path)) {
        ui().showMessage(QStringLiteral("新規作成ファイル=") + path + QStringLiteral("既にあります。"));
    } else {
        QString error;
        const Beneath::Unconfined named; // a file the program names, not a node
        if (!DiskFile::writeAtomic(path, QByteArray(), &error)) {
            ui().reportError(error);
            return false;
        }
    }
    QList<TreeLine> nodes;
    QString error;
    bool opened = false;
    bool dropsBytes = false;
    QByteArray bytes;
    const bool read = readTreeInto(path, &nodes, &error, &opened, &dropsBytes, &bytes);
    m_treeFileBytes = bytes;
    m_treeFileKnown = read;
    TreeView1->clear();
    fillTree(nodes);
    m_treeDropsBytes = dropsBytes;
    m_treeAsRead = dropsBytes ? serializeTree(nodes).bytes : QByteArray();
    if (!read)
        ui().reportError(error);
    return read;
}

void TOrvaneF::LoadBusyCursor()
{
    if (!m_busyCursor->start(ProgramFiles::readPath(QStringLiteral("Res/Ac.ani"))))
        ui().showMessage(QStringLiteral("アニメーションカーソルが読み込めません"));
}

void TOrvaneF::RestoreCursor()
{
    m_busyCursor->stop();
}

void TOrvaneF::ToolButtonTOClick()
{
    const QString chosen = ui().openFileName(QStringLiteral("Orvanファイル開く"), BaseDir, kOrvanFilter,
                                             QStringLiteral("Orvan"));
    if (chosen.isEmpty())
        return;
    HideContentPanels();
    ButtonCENDClick();
    if (NodePaths::extOf(chosen) != u"ORVAN") {
        setStatus(2, QStringLiteral("拡張子がOrvanでありません"));
        ui().beep();
        return;
    }
    if (!QFileInfo::exists(chosen)) {
        setStatus(2, QStringLiteral("Orvanファイルがありません"));
        ui().beep();
        return;
    }
    if (!TSaveNode(NodeName))
        return; // the view holds text that could not be written; it stays
    TreeWrite();
    NodePath.clear();
    NodeName.clear();
    TreeFileName = QFileInfo(chosen).absoluteFilePath();
    OpenTree(TreeFileName);
}

void TOrvaneF::ToolButtonTNClick()
{
    const QString chosen = ui().saveFileName(QStringLiteral("Orvan新規作成"), BaseDir, kOrvanFilterNew,
                                             QStringLiteral("Orvan"));
    if (chosen.isEmpty())
        return;
    if (NodePaths::extOf(chosen) != u"ORVAN") {
        setStatus(2, QStringLiteral("拡張子がOrvanでありません"));
        ui().beep();
        return;
    }
    if (QFileInfo::exists(chosen)) {
        setStatus(2, QStringLiteral("Orvanファイルが既にあります"));
        ui().beep();
        return;
    }
    if (!TSaveNode(NodeName))
        return; // the view holds text that could not be written; it stays
    TreeWrite();
    const QString path = QFileInfo(chosen).absoluteFilePath();
    QString error;
    const Beneath::Unconfined chosenByTheUser; // a file the user named, not a node
    if (!DiskFile::writeAtomic(path, QByteArray(), &error)) {
        ui().reportError(error);
        return; // the current tree stays, its node still saved on leaving
    }
    NodeName.clear();
    OpenTree(path);
    TreeFileName = path;
    NodePath.clear();
    NodeName.clear();
}
