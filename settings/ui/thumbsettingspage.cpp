/*
 * Builds five integer fields, each bound to one thumbnail size in the global Cfg through a pointer
 * to member. Every edit that parses stores its value at once and passes it to the page's width and
 * height signals, so nothing waits for the dialog to close. fill copies Cfg into the fields; each
 * field whose text changes runs the same handler and so stores and emits again.
 */
#include "settings/ui/thumbsettingspage.h"

#include "base/appsettings.h"
#include "base/uiport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

// field names the AppSettings member to write; stored runs after the write, and context ends the
// connection when that object goes.
QLineEdit *sizeField(QWidget *parent, const char *name, int AppSettings::*field, QObject *context,
                     const std::function<void(int)> &stored)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(50);
    QObject::connect(edit, &QLineEdit::textChanged, context, [edit, field, stored](const QString &text) {
        if (text.isEmpty()) {
            // An emptied field therefore stores 1, not 0.
            edit->setText(QStringLiteral("1")); // runs this handler again with 1
            return;
        }
        bool ok = false;
        // Blanks around the digits are accepted; text such as "12a" is reported and leaves Cfg as
        // it was.
        const int value = text.trimmed().toInt(&ok);
        if (!ok) {
            ui().reportError(QStringLiteral("'%1' は整数ではありません。").arg(text));
            return;
        }
        Cfg.*field = value;
        stored(value);
    });
    return edit;
}

} // namespace

ThumbSettingsPage::ThumbSettingsPage(QWidget *parent)
    : SettingsPage(parent)
{
    auto *grid = new QGridLayout(this);
    // Small, medium and large cells are square, so one value sets both sides.
    const auto square = [this](int size) {
        emit cellWidthChanged(size);
        emit cellHeightChanged(size);
    };
    const auto width = [this](int size) { emit cellWidthChanged(size); };
    const auto height = [this](int size) { emit cellHeightChanged(size); };
    EditNsS = sizeField(this, "EditNsS", &AppSettings::ThumbSmall, this, square);
    EditNsM = sizeField(this, "EditNsM", &AppSettings::ThumbMedium, this, square);
    EditNsL = sizeField(this, "EditNsL", &AppSettings::ThumbLarge, this, square);
    EditNsW = sizeField(this, "EditNsW", &AppSettings::ThumbWidth, this, width);
    EditNsH = sizeField(this, "EditNsH", &AppSettings::ThumbHeight, this, height);
    grid->addWidget(new QLabel(QStringLiteral("画像ｻｲｽﾞ小："), this), 0, 0, Qt::AlignRight);
    grid->addWidget(EditNsS, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("画像ｻｲｽﾞ中："), this), 1, 0, Qt::AlignRight);
    grid->addWidget(EditNsM, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("画像ｻｲｽﾞ大："), this), 2, 0, Qt::AlignRight);
    grid->addWidget(EditNsL, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("画像ｻｲｽﾞ："), this), 0, 2, Qt::AlignRight);
    grid->addWidget(EditNsW, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("(幅)×"), this), 0, 4);
    grid->addWidget(EditNsH, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("(高)"), this), 0, 6);
    grid->setColumnStretch(7, 1);
    grid->setRowStretch(3, 1);
}

void ThumbSettingsPage::fill()
{
    // Each setText that changes the text emits. The last change in this order decides the cells:
    // if only small and width change, the cells end with small as height and the width field as
    // width.
    EditNsS->setText(QString::number(Cfg.ThumbSmall));
    EditNsM->setText(QString::number(Cfg.ThumbMedium));
    EditNsL->setText(QString::number(Cfg.ThumbLarge));
    EditNsW->setText(QString::number(Cfg.ThumbWidth));
    EditNsH->setText(QString::number(Cfg.ThumbHeight));
}
