/*
 * Edits the registry of text-memo extensions as a two-column grid of extension and comment, with
 * an entry row and add, delete and save buttons below it. Clicking or moving to a row copies it
 * into the entry fields and puts its 1-based number in the label. Add and delete refuse to act
 * while the label still reads "No". Add upper-cases the extension, refuses what MemoExtRefusal
 * rejects or what is already listed, and appends a row. Save writes the grid as "ext=comment"
 * lines, reloads the list from that file and emits saved.
 */
#include "settings/ui/memoextpage.h"

#include "base/fontchoice.h"
#include "base/programfiles.h"
#include "base/uiport.h"
#include "settings/memoextregistry.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "settings/ui/upperlineedit.h"

namespace {

// The label's text while no row is selected. Button1Click and Button2Click compare the label
// against it before acting.
const QString kNoRow = QStringLiteral("No");

} // namespace

MemoExtPage::MemoExtPage(QWidget *parent)
    : SettingsPage(parent)
{
    auto *layout = new QHBoxLayout(this);
    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("ﾌｧｲﾙ拡張子"), QStringLiteral("コメント")});
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing a cell. Only comments can be edited this way, because appendRow takes
    // the editable flag off each extension item.
    ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed);
    QFont gridFont = FontChoice::viewFont(QStringLiteral("ＭＳ 明朝"), 9);
    gridFont.setPixelSize(12);
    ValueListEditor1->setFont(gridFont);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(16);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setColumnWidth(0, 68);
    // The grid is as wide as its two columns plus its frames and 16 more; with a frame width of 1
    // that is 68 + 127 + 2 + 16 = 213 pixels.
    ValueListEditor1->setFixedWidth(68 + 127 + 2 * ValueListEditor1->frameWidth() + 16);
    layout->addWidget(ValueListEditor1);

    auto *entry = new QGridLayout;
    layout->addLayout(entry);
    LabExNo = new QLabel(kNoRow, this);
    LabExNo->setObjectName(QStringLiteral("LabExNo"));
    EditEx = new UpperLineEdit(this);
    EditEx->setObjectName(QStringLiteral("EditEx"));
    EditEx->setText(QStringLiteral("拡張子"));
    EditEx->setFixedWidth(80);
    EditExCo = new QLineEdit(this);
    EditExCo->setObjectName(QStringLiteral("EditExCo"));
    EditExCo->setText(QStringLiteral("コメント"));
    Button1 = new QPushButton(QStringLiteral("追加"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("削除"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("保存"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    entry->addWidget(LabExNo, 0, 0);
    entry->addWidget(EditEx, 0, 1);
    entry->addWidget(EditExCo, 0, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    entry->addLayout(buttons, 1, 0, 1, 3);
    entry->setRowStretch(2, 1);
    entry->setColumnStretch(2, 1);

    // The grid's built-in content, kept when no registry file exists.
    setEntries({QStringLiteral("TXT=テキスト")});

    // Both signals pass row + 1 because ValueListEditor1SelectCell counts from 1, as the label
    // does. A row of -1 (no current cell) is skipped. cellClicked refills the fields when the
    // clicked row is already current, as it is after resetEntry.
    connect(ValueListEditor1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0)
            ValueListEditor1SelectCell(row + 1);
    });
    connect(ValueListEditor1, &QTableWidget::cellClicked, this,
            [this](int row, int) { ValueListEditor1SelectCell(row + 1); });
    connect(Button1, &QPushButton::clicked, this, &MemoExtPage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &MemoExtPage::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &MemoExtPage::Button3Click);
}

void MemoExtPage::appendRow(const QString &ext, const QString &comment)
{
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    auto *extItem = new QTableWidgetItem(ext);
    // An extension changes only through add and delete, and add checks its extension first.
    extItem->setFlags(extItem->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(row, 0, extItem);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(comment));
}

void MemoExtPage::setEntries(const QStringList &lines)
{
    // Blocking signals keeps the rebuild from moving the current cell and so refilling the entry
    // fields.
    const QSignalBlocker block(ValueListEditor1);
    ValueListEditor1->setRowCount(0);
    for (const QString &line : lines) {
        const MemoExtEntry entry = MemoExtParse(line);
        appendRow(entry.ext, entry.comment);
    }
}

QStringList MemoExtPage::entries() const
{
    QStringList lines;
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        const QTableWidgetItem *ext = ValueListEditor1->item(r, 0);
        const QTableWidgetItem *comment = ValueListEditor1->item(r, 1);
        // A missing cell counts as empty text; a row TXT / テキスト becomes "TXT=テキスト".
        lines.append((ext ? ext->text() : QString()) + u'=' + (comment ? comment->text() : QString()));
    }
    return lines;
}

void MemoExtPage::ValueListEditor1SelectCell(int row)
{
    // Out-of-range numbers are ignored; row 1 reads the items at index 0.
    if (row < 1 || row > ValueListEditor1->rowCount())
        return;
    LabExNo->setText(QString::number(row));
    EditEx->setText(ValueListEditor1->item(row - 1, 0)->text());
    EditExCo->setText(ValueListEditor1->item(row - 1, 1)->text());
}

void MemoExtPage::resetEntry()
{
    LabExNo->setText(kNoRow);
    EditEx->clear();
    EditExCo->clear();
}

void MemoExtPage::Button1Click()
{
    emit status(QString());
    if (LabExNo->text() == kNoRow) {
        emit status(QStringLiteral("一覧をｸﾘｯｸし､追加内容を編集して下さい"));
        return;
    }
    const QString ext = EditEx->text().toUpper();
    EditEx->setText(ext);
    // The file keeps an entry as extension "=" comment: these could not come back.
    const QString refusal = MemoExtRefusal(ext);
    if (!refusal.isEmpty()) {
        emit status(refusal);
        return;
    }
    for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
        // Exact match against the upper-cased extension already in the field.
        if (ValueListEditor1->item(r, 0)->text() == ext) {
            emit status(ext + QStringLiteral("既に登録されています"));
            return;
        }
    }
    appendRow(ext, EditExCo->text());
    emit status(QStringLiteral("ﾃｷｽﾄ拡張子=") + ext + QStringLiteral("を追加しました"));
    // The label goes back to "No", so a further add needs a fresh click on the list.
    resetEntry();
}

void MemoExtPage::Button2Click()
{
    emit status(QString());
    if (LabExNo->text() == kNoRow) {
        emit status(QStringLiteral("一覧をｸﾘｯｸし､削除する拡張子を選択して下さい"));
        return;
    }
    const int row = LabExNo->text().toInt();
    // Row 1 is refused whatever it holds.
    if (row == 1) {
        emit status(QStringLiteral("拡張子=TXTは削除できません"));
        return;
    }
    if (row < 1 || row > ValueListEditor1->rowCount())
        return;
    const QString ext = EditEx->text();
    {
        // Blocked so that removing the row does not refill the fields before resetEntry clears
        // them.
        const QSignalBlocker block(ValueListEditor1);
        ValueListEditor1->removeRow(row - 1);
    }
    emit status(QStringLiteral("ﾃｷｽﾄ拡張子=") + ext + QStringLiteral("を削除しました"));
    resetEntry();
}

void MemoExtPage::Button3Click()
{
    emit status(QString());
    const QString path = ProgramFiles::writePath(QLatin1String(MemoExtFileName));
    QString error;
    if (!MemoExtWriteEntries(path, entries(), &error)) {
        // MemoExtList and the file stay as they were.
        ui().reportError(error);
        return;
    }
    // The list is reloaded from the file just written, so MemoExtList holds what the file holds.
    // The saved signal makes the main window reclassify the tree's nodes.
    MemoExtLoad(path);
    emit saved();
    emit status(QStringLiteral("ﾃｷｽﾄ拡張子設定ﾌｧｲﾙ=\\Res\\MemoFEX.ini を保存しました"));
}
