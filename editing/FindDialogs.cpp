/*
 * Builds the modeless find and replace dialogs on one grid: the text rows use columns 0 and 1, the
 * options sit below them, and the buttons form column 2. TFindDialog's protected constructor lays
 * out the shared rows. TReplaceDialog reuses it without the direction box, then adds its text row
 * and two buttons to the existing grid and button column. Every button that starts a search goes
 * into searchButtons_, so updateButtons switches them all together as the text changes. Clicks
 * become the find and replace signals for the owner to handle.
 */
#include "editing/FindDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nib {

// Only the find dialog is built with the direction box.
TFindDialog::TFindDialog(QWidget* parent) : TFindDialog(parent, true) {
    setWindowTitle(QStringLiteral("Rechercher"));
}

TFindDialog::TFindDialog(QWidget* parent, bool withDirection) : QDialog(parent) {
    setModal(false);
    setSizeGripEnabled(false);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("&Rechercher :"), this);
    findEdit_ = new QLineEdit(this);
    label->setBuddy(findEdit_);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findEdit_, 0, 1);

    auto* options = new QVBoxLayout;
    wholeWord_ = new QCheckBox(QStringLiteral("&Mot entier uniquement"), this);
    matchCase_ = new QCheckBox(QStringLiteral("Respecter la &casse"), this);
    options->addWidget(wholeWord_);
    options->addWidget(matchCase_);
    // Row 1 is left empty here so the replace dialog can put its replacement text there.
    grid->addLayout(options, 2, 0, 1, 2);
    if (withDirection) {
        auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
        auto* row = new QHBoxLayout(direction);
        up_ = new QRadioButton(QStringLiteral("Vers le &haut"), direction);
        down_ = new QRadioButton(QStringLiteral("Vers le &bas"), direction);
        down_->setChecked(true);
        row->addWidget(up_);
        row->addWidget(down_);
        grid->addWidget(direction, 3, 0, 1, 2);
    }

    auto* buttons = new QVBoxLayout;
    findButton_ = new QPushButton(QStringLiteral("&Suivant"), this);
    findButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Annuler"), this);
    buttons->addWidget(findButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    // The button column spans rows 0 to 4 of column 2; TReplaceDialog later looks it up at
    // position (0, 2).
    grid->addLayout(buttons, 0, 2, 5, 1);

    searchButtons_ << findButton_;
    connect(findButton_, &QPushButton::clicked, this, &TFindDialog::find);
    // Cancel only hides the dialog, so execute can show it again with its text and options kept.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::hide);
    connect(findEdit_, &QLineEdit::textChanged, this, &TFindDialog::updateButtons);
    // The text starts empty, so the search buttons start disabled.
    updateButtons();
}

QString TFindDialog::findText() const {
    return findEdit_->text();
}
void TFindDialog::setFindText(const QString& text) {
    findEdit_->setText(text);
}
bool TFindDialog::wholeWord() const {
    return wholeWord_->isChecked();
}
bool TFindDialog::matchCase() const {
    return matchCase_->isChecked();
}

void TFindDialog::setOptions(bool wholeWord, bool matchCase) {
    wholeWord_->setChecked(wholeWord);
    matchCase_->setChecked(matchCase);
}

void TFindDialog::execute() {
    show();
    raise();
    activateWindow();
    findEdit_->setFocus();
    // Selecting the old text lets new typing replace it.
    findEdit_->selectAll();
}

void TFindDialog::updateButtons() {
    const bool any = !findEdit_->text().isEmpty();
    for (QPushButton* b : searchButtons_)
        b->setEnabled(any);
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TFindDialog(parent, false) {
    setWindowTitle(QStringLiteral("Remplacer"));
    // The cast relies on the base constructor having set a QGridLayout as the dialog's layout.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* label = new QLabel(QStringLiteral("Rem&placer par :"), this);
    replaceEdit_ = new QLineEdit(this);
    label->setBuddy(replaceEdit_);
    grid->addWidget(label, 1, 0);
    grid->addWidget(replaceEdit_, 1, 1);

    auto* buttons = static_cast<QVBoxLayout*>(grid->itemAtPosition(0, 2)->layout());
    replaceButton_ = new QPushButton(QStringLiteral("&Remplacer"), this);
    replaceAllButton_ = new QPushButton(QStringLiteral("Remplacer &tout"), this);
    // Index 1 and 2 put the new buttons between "Suivant" and "Annuler" in the column built by the
    // base constructor.
    buttons->insertWidget(1, replaceButton_);
    buttons->insertWidget(2, replaceAllButton_);
    connect(replaceButton_, &QPushButton::clicked, this, [this] { raiseReplace(false); });
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] { raiseReplace(true); });
    searchButtons_ << replaceButton_ << replaceAllButton_;
    // Runs again so the two new buttons also start disabled while the text is empty.
    updateButtons();
    // Tab goes as the eye reads: both texts, the options, then the buttons from the top.
    QWidget* const order[] = {findEdit_,   replaceEdit_,   wholeWord_,        matchCase_,
                              findButton_, replaceButton_, replaceAllButton_, cancelButton_};
    // Links each widget to the next, so the eight widgets take seven calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString TReplaceDialog::replaceText() const {
    return replaceEdit_->text();
}
void TReplaceDialog::setReplaceText(const QString& text) {
    replaceEdit_->setText(text);
}

void TReplaceDialog::raiseReplace(bool all) {
    // The flag is set around the emit so that slots connected directly, which run before emit
    // returns, read true from replaceAll(); afterwards it is false again.
    replaceAll_ = all;
    emit replace();
    replaceAll_ = false;
}

} // namespace nib
