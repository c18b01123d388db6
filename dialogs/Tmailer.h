#pragma once
// "Envoyer par Mail": recipient, copy and subject of the short message.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nib {

class Tmailer : public QDialog {
    Q_OBJECT
public:
    explicit Tmailer(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;   // "Message court"
    QLineEdit* Edit1 = nullptr; // recipient
    QLineEdit* Edit2 = nullptr; // copy
    QLineEdit* Edit3 = nullptr; // subject
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label1 = nullptr; // the body's limit
};

} // namespace nib
