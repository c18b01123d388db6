#pragma once
// The modeless find and replace dialogs. Both show a direction choice that the search
// does not consult: it always runs toward the end of the document.

#include "editing/Search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nib {

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    bool wholeWord() const;
    bool matchCase() const;
    void setOptions(bool wholeWord, bool matchCase);
    SearchRequest request() const { return {findText(), wholeWord(), matchCase()}; }
    // Shows the dialog, or brings it to the front when it is open already.
    void execute();

    QPushButton* findButton() const { return findButton_; }
    QRadioButton* upButton() const { return up_; }

signals:
    void find(); // "Suivant"

protected:
    // Builds the search text and option rows; the dialogs add their own rows and buttons.
    TFindDialog(QWidget* parent, bool withDirection);
    QLineEdit* findEdit_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QList<QPushButton*> searchButtons_; // off while there is nothing to look for
    void updateButtons();
};

class TReplaceDialog : public TFindDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString replaceText() const;
    void setReplaceText(const QString& text);
    // Set while the replace-all button's event is being handled.
    bool replaceAll() const { return replaceAll_; }

    QPushButton* replaceButton() const { return replaceButton_; }
    QPushButton* replaceAllButton() const { return replaceAllButton_; }

signals:
    void replace();

private:
    void raiseReplace(bool all);

    QLineEdit* replaceEdit_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* replaceAllButton_ = nullptr;
    bool replaceAll_ = false;
};

} // namespace nib
