// The anchor of bench_startup: the smallest Qt program that does what Orvane does at its
// start, written the plain way: a main window with a menu bar, a tool bar, a tree on the
// left filled from a tree file (a TAB per level, Shift-JIS) and a text pane on the right
// showing the first node's memo, a status bar; then it waits for the user.
//
//   minimal_window TREE

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("開く(&O)"));
    file->addAction(QStringLiteral("新規作成(&N)"));
    file->addAction(QStringLiteral("終了(&X)"), &window, &QWidget::close);
    QMenu *node = window.menuBar()->addMenu(QStringLiteral("ノード(&N)"));
    node->addAction(QStringLiteral("追加(&N)"));
    node->addAction(QStringLiteral("削除"));
    QToolBar *tools = window.addToolBar(QStringLiteral("tools"));
    tools->addAction(QStringLiteral("追加"));
    tools->addAction(QStringLiteral("検索"));

    auto *splitter = new QSplitter(&window);
    auto *tree = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    auto *text = new QPlainTextEdit(splitter);
    window.setCentralWidget(splitter);

    const QString treeFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QFile f(treeFile);
    QString firstName;
    if (f.open(QIODevice::ReadOnly)) {
        QStringDecoder decode("CP932");
        const QStringList lines = QString(decode(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QList<QTreeWidgetItem *> last;
        for (const QString &line : lines) {
            int level = 0;
            while (level < line.size() && line.at(level) == u'\t')
                ++level;
            auto *item = new QTreeWidgetItem(QStringList(line.mid(level)));
            last.resize(level + 1);
            last[level] = item;
            if (level == 0)
                tree->addTopLevelItem(item);
            else
                last[level - 1]->addChild(item);
            if (firstName.isEmpty())
                firstName = item->text(0);
        }
    }
    QFile memo(QFileInfo(treeFile).absolutePath() + u'/' + firstName);
    if (memo.open(QIODevice::ReadOnly)) {
        QStringDecoder decode("CP932");
        text->setPlainText(decode(memo.readAll()));
    }
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    window.statusBar()->showMessage(QStringLiteral("第1階層"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
