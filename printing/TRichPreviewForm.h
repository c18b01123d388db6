#pragma once
// The print preview window: shows the pages a preview job recorded, leafs through them,
// zooms, and prints a range of them. Each window keeps its own pages in memory.

#include "printing/PageRecording.h"

#include <QImage>
#include <QPageLayout>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace nib {

class TRichPreviewForm : public QWidget {
    Q_OBJECT
public:
    // aspect: paper height over width; paper: the sheet in the recordings' page pixels.
    TRichPreviewForm(double aspect, const QRect& paper, QPrinter& printer);
    ~TRichPreviewForm() override;

    QToolBar* ToolBar1;
    QToolButton *nextButton, *previousButton, *SpeedButton1, *SpeedButton2, *SpeedButton3,
        *ToolButton2;
    QLabel* Label1;
    QLineEdit* MaskEdit1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QStatusBar* StatusBar1;
    QLabel* statusPanels[3];

    int CurrentPage = 0;
    int LastPage = 0;
    bool ShowNewest = true;
    double Zoom = 1.0;
    double ZoomStep = 0.1;
    int PageWidthPixels, PageHeightPixels;

    // A finished page from the engine.
    void StorePage(PageRecording page);
    int storedPages() const { return int(pages_.size()); }
    // The page on screen, as numbered in the status bar (0 before any page).
    int shownPageNumber() const;
    const QImage& PageBitmap() const { return bitmap_; }

    void FormPaint();
    void nextButtonClick();
    void previousButtonClick();
    void SpeedButton1Click(); // print
    void SpeedButton2Click(); // zoom in
    void SpeedButton3Click(); // zoom out
    void MaskEdit1Change();
    void resetZoom();
    // After recording: the document's first page, as the user reads it.
    void showFirstPage();
    static constexpr double kMaxZoom = 4.0;
    // Keys as the window sees them before its controls; true when used.
    bool FormKeyDown(int key);
    bool FormKeyPress(QChar c);
    // Prints pages first to last (from 1) on the printer as it is set, following on screen.
    void printPages(int first, int last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate(double aspect);
    void FitImageToZoom();
    void showZoom();
    void setZoom(double zoom);

    QRect paper_;
    QPrinter& printer_;
    // The sheet the pages were recorded on: a document's own may differ from the printer's.
    QPageLayout recordedLayout_;
    std::vector<std::optional<PageRecording>> pages_;
    QImage bitmap_;
};

// Asks where to print: the print dialog when a printer is installed, else a PDF file.
// False when the user cancels.
bool choosePrintTarget(QPrinter& printer, const QString& suggestedName);

} // namespace nib
