#pragma once
// "Insérer un tableau": the small dialog that asks how many rows and columns.

#include "platform/Prompter.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace nib {

class TableSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TableSizeDialog(const TableSize& initial, QWidget* parent = nullptr);
    TableSize tableSize() const;

    QSpinBox* rows = nullptr;
    QSpinBox* columns = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace nib
