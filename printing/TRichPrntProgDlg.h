#pragma once
// The small always-on-top window that shows a print job's progress.

#include <QDialog>

class QFrame;
class QLabel;

namespace nib {

class TRichPrntProgDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRichPrntProgDlg(QWidget* parent = nullptr);

    QFrame* Bevel;
    QLabel* lblStatus;
    QLabel* lblTitle;
    QLabel* lblPageNumDesc;
    QLabel* lblPageNumber;
};

} // namespace nib
