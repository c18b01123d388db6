#pragma once
// The character table: the 256 codes of the 8-bit code page in the font of the active
// document's selection, the character under the mouse enlarged, and a double click that
// inserts it into the active document. Not modal.

#include <QDialog>

#include <functional>

class QLabel;
class QStatusBar;
class QTableWidget;

namespace nib {

class TRichEdit98;

// The code shown in a cell: 25 per row, wrapping after 255.
int characterTableCode(int row, int column);
// The text a code inserts: its character in the code page; code 0 inserts nothing.
QString characterTableText(int code);

class Tcaracteres : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 25;
    static constexpr int kRows = 11;

    // activeEditor gives the active document's editor, or nullptr without one.
    Tcaracteres(std::function<TRichEdit98*()> activeEditor, QWidget* owner);

    QTableWidget* carac = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* visu = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusCode = nullptr; // panel 1

    // Brings font, caption and cells in line with the active document's selection.
    void FormPaint();
    void caracMouseMove(const QPoint& viewportPos);
    void caracClick();
    void caracDblClick();

    int currentCode() const;

signals:
    // After a character went into the active document.
    void characterInserted();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCell(int row, int column);

    std::function<TRichEdit98*()> activeEditor_;
    QString shownFace_;
    bool filled_ = false;
    bool placed_ = false;
};

} // namespace nib
