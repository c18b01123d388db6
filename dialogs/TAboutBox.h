#pragma once
// "A propos": the program's name, version, rights and terms, and the maker's addresses.

#include <QDialog>

class QLabel;
class QToolButton;

namespace nib {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QToolButton* SpeedButton1 = nullptr; // the maker's e-mail address
    QToolButton* SpeedButton2 = nullptr; // the maker's web address
    QLabel* Panel2 = nullptr;            // terms of use
    QLabel* Panel3 = nullptr;            // version, release date as its hint
    QToolButton* SpeedButton3 = nullptr; // "&Fermer"

    void SpeedButton1Click();
    void SpeedButton2Click();

    static QString version();
};

} // namespace nib
