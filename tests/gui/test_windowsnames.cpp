// A tree brought from a file system that ignores letter case, opened in the window: the
// nodes show and save through their entries' names on disk, the status bar says how
// many entries have other names, and the folder repair offers to give them the nodes'
// names before it adds anything.

#include "base/globals.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/ui/nodetreewidget.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// 0 Docs (1 memo.txt, 2 日記.txt, 3 gone.txt), 4 画像.jpg; on disk DOCS/Memo.TXT, the
// diary under its Shift-JIS bytes, 画像.JPG with the comment 画像.jpg.TMEM.
struct WindowsTree : WindowFixture {
    WindowsTree()
        : WindowFixture(QStringLiteral("Docs\r\n\tmemo.txt\r\n\t日記.txt\r\n\tgone.txt\r\n画像.jpg\r\n"), false)
    {
        dir.createFile(QStringLiteral("docs/DOCS/Memo.TXT"), "first line");
        const QByteArray diary = QFile::encodeName(dir.file(QStringLiteral("docs/DOCS/"))) + sjis(QStringLiteral("日記.txt"));
        const int fd = ::open(diary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "diary", 5), 5);
        ::close(fd);
        m_raw = diary;
        dir.createFile(QStringLiteral("docs/画像.JPG"), "not really a picture");
        dir.createFile(QStringLiteral("docs/画像.jpg.TMEM"), sjis(QStringLiteral("コメント")));
        window->FormActivate();
    }
    ~WindowsTree() { ::unlink(m_raw.constData()); } // QTemporaryDir cannot name it
    QStringList entries(const QString &folder) const
    {
        QStringList names = QDir(dir.file(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    int kindOf(int index) { return item(index)->data(0, NodeTreeWidget::IconIndexRole).toInt(); }

private:
    QByteArray m_raw;
};

TEST(WindowsNames, NodesShowAndSaveThroughTheirNamesOnDisk)
{
    WindowsTree fx;
    // DOCS, Memo.TXT and 画像.JPG (found by case), the diary (Shift-JIS bytes).
    EXPECT_TRUE(fx.w().statusText(2).contains(QStringLiteral("4件"))) << fx.w().statusText(2).toStdString();
    EXPECT_EQ(fx.kindOf(0), KindFolder);
    EXPECT_EQ(fx.kindOf(1), KindMemo);
    EXPECT_EQ(fx.kindOf(2), KindUnknown); // until its entry is renamed
    EXPECT_EQ(fx.kindOf(3), KindUnknown);
    EXPECT_EQ(fx.kindOf(4), KindImage);

    fx.w().TreeView1->expandAll();
    fx.click(1);
    EXPECT_EQ(NodeKind, KindMemo);
    EXPECT_EQ(fx.w().Memo1->toPlainText(), QStringLiteral("first line"));
    fx.w().Memo1->moveCursor(QTextCursor::End);
    fx.w().Memo1->insertPlainText(QStringLiteral("\nsecond"));
    fx.click(4);
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/DOCS/Memo.TXT")), "first line\r\nsecond");
    // Saved into the entry that was there: no second file under the node's spelling.
    EXPECT_EQ(fx.entries(QStringLiteral("docs")),
              (QStringList{"DOCS", "T.Orvan", "画像.JPG", "画像.jpg.TMEM"}));
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/DOCS/memo.txt")));
}

TEST(WindowsNames, RepairOffersTheNodesNamesFirstAndAddsNoDuplicate)
{
    WindowsTree fx;
    fx.click(0);
    fx.ui.clear();
    fx.ui.yesNoAnswers.enqueue(true); // repair
    fx.ui.yesNoAnswers.enqueue(true); // rename first
    fx.w().MenuTreeMClick();
    const QStringList asked = fx.ui.texts(QStringLiteral("ask"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.at(1).contains(QStringLiteral("2件"))) << asked.at(1).toStdString();
    EXPECT_EQ(fx.entries(QStringLiteral("docs/DOCS")), (QStringList{"memo.txt", "日記.txt"}));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/DOCS/日記.txt")), "diary");
    // Nothing was without a node, so nothing was added; the diary is known now.
    EXPECT_EQ(fx.ui.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("フォルダーノードを修復しました。\r追加ノードはありません")});
    EXPECT_EQ(fx.item(0)->childCount(), 3);
    EXPECT_EQ(fx.kindOf(2), KindMemo);
}

TEST(WindowsNames, RepairDeclinedToRenameStillAddsNoNodeForAnEntryANodeStandsFor)
{
    WindowsTree fx;
    fx.click(0);
    fx.ui.clear();
    fx.ui.yesNoAnswers.enqueue(true);  // repair
    fx.ui.yesNoAnswers.enqueue(false); // keep the names
    fx.w().MenuTreeMClick();
    EXPECT_EQ(fx.item(0)->childCount(), 3);
    EXPECT_TRUE(fx.dir.exists(QStringLiteral("docs/DOCS/Memo.TXT")));
    EXPECT_EQ(fx.ui.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("フォルダーノードを修復しました。\r追加ノードはありません")});
}

TEST(WindowsNames, RenamingActsOnTheEntryAndItsCommentUnderTheirNamesOnDisk)
{
    WindowsTree fx;
    fx.w().TreeView1->expandAll();
    auto rename = [&fx](int index, const QString &typed) {
        fx.click(index);
        fx.w().LabelEditing = true;
        QString s = typed;
        fx.w().TreeView1Edited(fx.item(index), s);
        fx.item(index)->setText(0, s);
        return s;
    };
    // A new name that differs from the entry only in case is taken as typed, not refused
    // as a name that is there already.
    EXPECT_EQ(rename(1, QStringLiteral("MEMO.txt")), QStringLiteral("MEMO.txt"));
    EXPECT_EQ(fx.dir.read(QStringLiteral("docs/DOCS/MEMO.txt")), "first line");
    EXPECT_FALSE(fx.dir.exists(QStringLiteral("docs/DOCS/Memo.TXT")));
    // The picture's comment, found ignoring case, follows the picture.
    EXPECT_EQ(rename(4, QStringLiteral("庭.jpg")), QStringLiteral("庭.jpg"));
    EXPECT_EQ(fx.entries(QStringLiteral("docs")), (QStringList{"DOCS", "T.Orvan", "庭.jpg", "庭.jpg.TMEM"}));
}

} // namespace
