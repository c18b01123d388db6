/*
 * Builds the table-size dialog: two spin boxes for rows and columns, OK as the default button that
 * accepts, and Annuler that rejects. tableSize reads whatever the boxes hold at the moment it is
 * called.
 */
#include "platform/TableSizeDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nib {

namespace {

// The minimum of 1 means a table never gets zero rows or columns; QSpinBox clamps an initial value
// outside the range.
QSpinBox* countBox(int value, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(1, maximum);
    box->setValue(value);
    box->setMinimumWidth(140); // with the labels, room for the whole title
    return box;
}

} // namespace

// Only a title bar and a close button, with a hint for a fixed-size frame.
TableSizeDialog::TableSizeDialog(const TableSize& initial, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Insérer un tableau"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    rows = countBox(initial.rows, kMaxTableRows, this);
    columns = countBox(initial.columns, kMaxTableColumns, this);
    // The "&" gives an Alt shortcut, and QFormLayout makes the spin box the label's buddy.
    form->addRow(QStringLiteral("&Lignes :"), rows);
    form->addRow(QStringLiteral("&Colonnes :"), columns);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Annuler"), this);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // layout() is the column set up above; SetFixedSize pins the dialog to its size hint so it
    // cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The row count is selected so that typing replaces it.
    rows->setFocus();
    rows->selectAll();
}

TableSize TableSizeDialog::tableSize() const {
    return TableSize{rows->value(), columns->value()};
}

} // namespace nib
