/*
 * Builds the modal "Envoyer par Mail" form. It has three captioned single-line fields for
 * recipient, copy and subject, an OK button that accepts the dialog and an Annuler button that
 * rejects it. Callers read the fields after exec() returns.
 */
#include "dialogs/Tmailer.h"

#include "dialogs/FixedDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nib {

namespace {
// Wraps each edit in a group box titled with the caption, adds the group to the column and returns
// the edit.
QLineEdit* addField(QWidget* parent, QVBoxLayout* column, const QString& caption) {
    auto* group = new QGroupBox(caption, parent);
    auto* inner = new QVBoxLayout(group);
    auto* edit = new QLineEdit(group);
    inner->addWidget(edit);
    column->addWidget(group);
    return edit;
}
} // namespace

Tmailer::Tmailer(QWidget* parent) : QDialog(parent, kFixedDialogFlags) {
    setWindowTitle(QStringLiteral("Envoyer par Mail"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("Message court"), this);
    QFont titleFont = Label2->font();
    titleFont.setBold(true);
    Label2->setFont(titleFont);
    column->addWidget(Label2);

    Edit1 = addField(this, column, QStringLiteral("Destinataire"));
    Edit2 = addField(this, column, QStringLiteral("Copie"));
    Edit3 = addField(this, column, QStringLiteral("Objet"));

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuler"), this);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The limit in this text is written out, not taken from kMailBodyLimit, so the two must change
    // together.
    Label1 = new QLabel(QStringLiteral("Texte limité à 1800 caractères"), this);
    column->addWidget(Label1);
    setMinimumWidth(320);
    // The dialog takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace nib
