// The tree file's bytes the tree control keeps up to date line by line: after any mix of
// nodes added, removed, moved with their subtrees and renamed, they are the bytes a write
// made from every node gives, and the names Shift-JIS cannot hold are counted.

#include "base/sjiscodec.h"
#include "tree/treefile.h"
#include "tree/treeimage.h"
#include "tree/ui/nodetreewidget.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The tree file's bytes made from every node of the control, as a write did it before.
QByteArray fullBytes(const NodeTreeWidget &tree, bool *ok = nullptr)
{
    TreeWriter writer;
    tree.forEachNode([&](QTreeWidgetItem *item, int level) {
        writer.add(level, item->text(0), item->data(0, NodeTreeWidget::RawNameRole).toByteArray());
    });
    const TreeWriteResult out = writer.finish();
    if (ok)
        *ok = out.ok;
    return out.bytes;
}

QList<QTreeWidgetItem *> allItems(const NodeTreeWidget &tree)
{
    QList<QTreeWidgetItem *> items;
    tree.forEachNode([&](QTreeWidgetItem *item, int) { items.append(item); });
    return items;
}

} // namespace

TEST(TreeImage, LinesReplacedKeepEveryLineInPlace)
{
    TreeImage::Lines lines;
    for (const char *name : {"a", "b", "c"})
        lines.add(0, QString::fromLatin1(name));
    TreeImage image(std::move(lines));
    TreeImage::Lines two;
    two.add(1, QStringLiteral("x"));
    two.add(2, QStringLiteral("名前"));
    image.replace(1, 1, two);
    EXPECT_EQ(image.bytes(), "a\r\n\tx\r\n\t\t" + Sjis::encode(QStringLiteral("名前")).bytes + "\r\nc\r\n");
    EXPECT_EQ(image.lineCount(), 4);
    EXPECT_EQ(image.lineStart(3), image.bytes().size() - 3);
    TreeImage::Lines bad;
    bad.add(0, QStringLiteral("한"));
    image.replace(0, 0, bad);
    EXPECT_EQ(image.unencodable(), 1);
    image.replace(0, 2, TreeImage::Lines()); // the name that cannot be held, and "a"
    EXPECT_EQ(image.unencodable(), 0);
    EXPECT_EQ(image.bytes(), "\tx\r\n\t\t" + Sjis::encode(QStringLiteral("名前")).bytes + "\r\nc\r\n");
}

TEST(TreeImage, FollowsEveryChangeOfTheTreeControl)
{
    const QStringList names = {QStringLiteral("メモ.txt"), QStringLiteral("F"), QStringLiteral("a b"),
                               QStringLiteral("①"), QStringLiteral("x"), QStringLiteral("한국")};
    QRandomGenerator rng(11);
    for (int round = 0; round < 20; ++round) {
        NodeTreeWidget tree;
        // A tree read from a file, with one name kept as its bytes (read as a character
        // with two codes, written back as read).
        QList<TreeLine> read = {{0, QStringLiteral("A"), "A"}, {1, QStringLiteral("∵"), "\x87\x9A"},
                                {1, QStringLiteral("B"), "B"}, {0, QStringLiteral("C"), "C"}};
        tree.fill(read);
        ASSERT_EQ(tree.image().bytes(), fullBytes(tree));

        for (int step = 0; step < 60; ++step) {
            const QList<QTreeWidgetItem *> items = allItems(tree);
            QTreeWidgetItem *target = items.isEmpty() ? nullptr : items.at(rng.bounded(items.size()));
            const QString name = names.at(rng.bounded(names.size()));
            switch (items.isEmpty() ? 0 : rng.bounded(5)) {
            case 0: { // add a node (with a child now and then) at the top or below one
                QTreeWidgetItem *item = NodeTreeWidget::newNodeItem(name);
                if (rng.bounded(3) == 0)
                    item->addChild(NodeTreeWidget::newNodeItem(QStringLiteral("子")));
                if (!target)
                    tree.addTopLevelItem(item);
                else
                    target->insertChild(rng.bounded(target->childCount() + 1), item);
                break;
            }
            case 1: { // remove a node and all below it
                QTreeWidgetItem *parent = target->parent() ? target->parent() : tree.invisibleRootItem();
                delete parent->takeChild(parent->indexOfChild(target));
                break;
            }
            case 2: // rename
                target->setText(0, name);
                break;
            case 3: { // move a subtree somewhere that is not inside it
                QTreeWidgetItem *parent = target->parent() ? target->parent() : tree.invisibleRootItem();
                QTreeWidgetItem *taken = parent->takeChild(parent->indexOfChild(target));
                const QList<QTreeWidgetItem *> rest = allItems(tree);
                QTreeWidgetItem *into = rest.isEmpty() ? tree.invisibleRootItem() : rest.at(rng.bounded(rest.size()));
                into->insertChild(rng.bounded(into->childCount() + 1), taken);
                break;
            }
            default: // an icon changes nothing
                target->setData(0, NodeTreeWidget::IconIndexRole, rng.bounded(6));
                break;
            }
            bool ok = false;
            const QByteArray expected = fullBytes(tree, &ok);
            if (ok)
                EXPECT_EQ(tree.image().bytes(), expected) << round << " " << step;
            EXPECT_EQ(tree.image().unencodable() == 0, ok) << round << " " << step;
            EXPECT_EQ(tree.image().lineCount(), tree.nodeCount()) << round << " " << step;
        }
        // Emptied, the tree keeps no image until it is given one again.
        tree.clear();
        EXPECT_FALSE(tree.hasImage());
    }

    // Many changes at once (a folder repair): the image gives up following them, and is
    // made again from every node in one pass.
    NodeTreeWidget tree;
    tree.setImage(TreeImage());
    for (int i = 0; i < 300; ++i)
        tree.addTopLevelItem(NodeTreeWidget::newNodeItem(QString::number(i)));
    EXPECT_FALSE(tree.hasImage());
    tree.setImage(TreeImage(tree.allLines()));
    EXPECT_EQ(tree.image().bytes(), fullBytes(tree));
}
