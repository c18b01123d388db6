/*
 * Shows the recorded pages of a print run in a window and prints them again on demand. The engine
 * hands each finished page to StorePage, which fills slot CurrentPage of pages_ and moves
 * CurrentPage past it. While ShowNewest is true the window shows the last stored page; any
 * navigation, zoom or print request clears it and makes CurrentPage the index shown. FormPaint
 * replays the shown recording into a bitmap the size of the zoomed view. Keys pass through the
 * form's own filter before any control, so shortcuts work wherever the focus is.
 */
#include "printing/TRichPreviewForm.h"

#include "platform/Prompter.h"
#include "printing/Printer.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace nib {

// With a printer installed, the output file name is cleared so the job goes to the device, and the
// print dialog decides. Otherwise the user picks a PDF file; a cancelled dialog or a refused
// overwrite returns false with the printer unchanged.
bool choosePrintTarget(QPrinter& printer, const QString& suggestedName) {
    if (printerInstalled()) {
        printer.setOutputFileName(QString());
        return prompter().print(printer);
    }
    FileDialogRequest request;
    request.caption = QStringLiteral("Imprimer dans un fichier PDF");
    request.filter = QStringLiteral("Documents PDF (*.pdf)|*.pdf");
    request.fileName = suggestedName;
    request.defaultSuffix = QStringLiteral("pdf");
    request.directory = QDir::homePath();
    const auto answer = prompter().saveFile(request);
    if (!answer || !prompter().confirmReplace(answer->fileName)) return false;
    printer.setOutputFileName(answer->fileName);
    return true;
}

namespace {
QToolButton* toolButton(QToolBar* bar, const QString& hint, const QIcon& icon,
                        const QString& text = {}) {
    auto* b = new QToolButton(bar);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setText(text);
    // Theme icons can be missing; the button then shows its text, such as "+" or "-", instead.
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    b->setCursor(Qt::PointingHandCursor);
    bar->addWidget(b);
    return b;
}

int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

TRichPreviewForm::TRichPreviewForm(double aspect, const QRect& paper, QPrinter& printer)
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      PageWidthPixels(paper.width()), PageHeightPixels(paper.height()), paper_(paper),
      printer_(printer), recordedLayout_(printer.pageLayout()) {
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Prévisualisation"));
    setMinimumSize(300, 200);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    const QStyle* s = style();
    nextButton = toolButton(ToolBar1, QStringLiteral("Page suivante (Pg Haut)"),
                            s->standardIcon(QStyle::SP_ArrowForward));
    previousButton = toolButton(ToolBar1, QStringLiteral("Page précédente (Pg Bas)"),
                                s->standardIcon(QStyle::SP_ArrowBack));
    ToolBar1->addSeparator();
    SpeedButton1 = toolButton(ToolBar1, QStringLiteral("Imprimer"),
                              QIcon::fromTheme("document-print"), QStringLiteral("Imprimer"));
    ToolBar1->addSeparator();
    SpeedButton2 = toolButton(ToolBar1, QStringLiteral("Agrandir"), QIcon::fromTheme("zoom-in"),
                              QStringLiteral("+"));
    SpeedButton3 = toolButton(ToolBar1, QStringLiteral("Retrécir"), QIcon::fromTheme("zoom-out"),
                              QStringLiteral("-"));
    SpeedButton3->setEnabled(false);
    Label1 = new QLabel(QStringLiteral("Zoom : "), ToolBar1);
    ToolBar1->addWidget(Label1);
    // The box shows the zoom that the status bar shows, and takes a zoom typed in it.
    MaskEdit1 = new QLineEdit(ToolBar1);
    MaskEdit1->setToolTip(QStringLiteral("Zoom / Dbl Clic : raz zoom"));
    // One digit, a point and three digits, the same shape that showZoom writes.
    MaskEdit1->setInputMask(QStringLiteral("9.999;_"));
    MaskEdit1->setMaxLength(5);
    MaskEdit1->setText(QStringLiteral("1.000"));
    MaskEdit1->setMaximumWidth(60);
    MaskEdit1->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    ToolBar1->addWidget(MaskEdit1);
    ToolBar1->addSeparator();
    ToolButton2 = toolButton(ToolBar1, QStringLiteral("Fermer"),
                             s->standardIcon(QStyle::SP_DialogCloseButton));

    ScrollBox1 = new QScrollArea(this);
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    // The picture keeps the size FitImageToZoom gives it, so the scroll bars appear once it is
    // larger than the view.
    ScrollBox1->setWidgetResizable(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(StatusBar1);
        statusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(statusPanels[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);

    connect(nextButton, &QToolButton::clicked, this, &TRichPreviewForm::nextButtonClick);
    connect(previousButton, &QToolButton::clicked, this, &TRichPreviewForm::previousButtonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TRichPreviewForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TRichPreviewForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TRichPreviewForm::SpeedButton3Click);
    connect(ToolButton2, &QToolButton::clicked, this, &QWidget::close);
    connect(MaskEdit1, &QLineEdit::textEdited, this, &TRichPreviewForm::MaskEdit1Change);

    // The window sees every key before its controls.
    installEventFilter(this);
    // This includes the zoom box, so keys the filter handles, such as '-' or the arrows, never
    // reach it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Image1->installEventFilter(this);

    // FormCreate calls setZoom, which touches the zoom buttons, the box and the status panels, so
    // it must run after they exist.
    FormCreate(aspect);
}

TRichPreviewForm::~TRichPreviewForm() = default;

void TRichPreviewForm::FormCreate(double aspect) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a 1024 × 768 area is assumed.
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    int height = roundEven(0.85 * area.height());
    int clientHeight = height - 27;
    // aspect is the page's height over width, since w * aspect is later used as a height. Example:
    // for a 1080-pixel-high area and aspect 1.414, height is 918 and client height 891, so w =
    // (873.18 - 71) / 1.414 ≈ 567.3, giving 567.
    int w = aspect != 0 ? roundEven((clientHeight * 0.98 - 71) / aspect)
                        : roundEven((clientHeight * 0.98 - 71) * 0.707);
    if (roundEven(w * 1.0204) > area.width()) {
        w = roundEven(area.width() * 0.98);
        // Keep the whole page in view: lower the window to the narrower picture.
        if (aspect != 0) height = std::min(height, roundEven(w * aspect + 71) + 27);
    }
    // Continuing the example: width 579 and client width 571. 571 is not below 11 + 395 = 406, so
    // the floor below leaves the width as it is.
    int width = roundEven(w * 1.0204);
    const int clientWidth = width - 8;
    if (clientWidth < roundEven(clientWidth * 0.02) + 395)
        width = roundEven((clientWidth * 0.02 + 395) * 1.0204);
    // The floors match the minimum size set in the constructor.
    resize(std::max(width, 300), std::max(height, 200));
    if (screen) move(screen->availableGeometry().center() - rect().center());

    CurrentPage = 0;
    ShowNewest = true;
    ZoomStep = 0.1;
    // Starting at 1 also disables the zoom-out button and fills the zoom box and its panel.
    setZoom(1.0);
}

void TRichPreviewForm::showZoom() {
    // Five characters with three decimals, so 1.1 shows as "1.100", the shape the box's mask
    // expects.
    const QString zoom = QString::asprintf("%5.3f", Zoom);
    statusPanels[1]->setText(QStringLiteral("Zoom : ") + zoom);
    // Rewritten only when the text differs, and the cursor is restored so a zoom being typed is
    // not disturbed. setText does not emit textEdited, so this never re-enters MaskEdit1Change.
    if (MaskEdit1->text() != zoom) {
        const int cursor = MaskEdit1->cursorPosition(); // where the user types
        MaskEdit1->setText(zoom);
        MaskEdit1->setCursorPosition(cursor);
    }
}

void TRichPreviewForm::setZoom(double zoom) {
    // Each step of zoom enlarges the page picture by its square: the top keeps it to a
    // few tens of megabytes.
    Zoom = std::clamp(zoom, 1.0, kMaxZoom);
    // Each button is disabled at its end of the range.
    SpeedButton3->setEnabled(Zoom != 1);
    SpeedButton2->setEnabled(Zoom < kMaxZoom);
    showZoom();
}

void TRichPreviewForm::StorePage(PageRecording page) {
    // Slots between the old end and CurrentPage are created empty; FormPaint and printPages skip
    // empty slots.
    if (int(pages_.size()) <= CurrentPage) pages_.resize(CurrentPage + 1);
    pages_[CurrentPage] = std::move(page);
    // Example: after pages 0, 1 and 2 are stored, LastPage is 2 and CurrentPage is 3.
    LastPage = CurrentPage;
    ++CurrentPage;
}

int TRichPreviewForm::shownPageNumber() const {
    // Example: after three pages with ShowNewest set, CurrentPage 3 is shown as page 3; browsing
    // to index 1 shows page 2.
    return ShowNewest ? CurrentPage : CurrentPage + 1;
}

void TRichPreviewForm::FitImageToZoom() {
    const QSize view = ScrollBox1->viewport()->size();
    // The tolerance absorbs rounding left by zoom steps, such as 1.1 - 0.1, so that zoom still
    // fits the view exactly.
    if (Zoom <= 1.00001)
        Image1->resize(view);
    else
        Image1->resize(roundEven(Zoom * view.width()), roundEven(view.height() * Zoom));
}

void TRichPreviewForm::FormPaint() {
    // While ShowNewest is true, CurrentPage is one past the newest page, so the index shown is one
    // less.
    const int shown = ShowNewest ? CurrentPage - 1 : CurrentPage;
    if (shown < 0 || shown >= int(pages_.size()) || !pages_[shown]) return;
    FitImageToZoom();
    // At least 1 × 1, so an empty view still gives a valid image.
    bitmap_ = QImage(Image1->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    {
        QPainter painter(&bitmap_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Each axis is scaled on its own, so at zoom 1 the page is stretched to the view's shape.
        painter.scale(double(bitmap_.width()) / PageWidthPixels,
                      double(bitmap_.height()) / PageHeightPixels);
        // Recordings are in the printer's page pixels, so the paper's top-left corner is moved
        // onto the bitmap's origin.
        painter.translate(-paper_.topLeft());
        pages_[shown]->play(painter);
    }
    // The painter above is closed at the end of its scope, before the bitmap is handed to the
    // label.
    Image1->setPixmap(QPixmap::fromImage(bitmap_));
    statusPanels[0]->setText(QStringLiteral("Page : ") +
                             QStringLiteral("%1").arg(shownPageNumber(), 4));
}

void TRichPreviewForm::nextButtonClick() {
    ShowNewest = false;
    // From the newest page, CurrentPage is LastPage + 1, and this keeps it at the last page.
    // Example: index 1 of 3 goes to index 2 and disables the button.
    CurrentPage = std::min(CurrentPage + 1, LastPage);
    previousButton->setEnabled(true);
    nextButton->setEnabled(CurrentPage != LastPage);
    FormPaint();
}

void TRichPreviewForm::previousButtonClick() {
    // CurrentPage is first brought back from one past the newest page, so from the newest page
    // (index 2 of 3) this goes to index 1; 0 is the floor.
    CurrentPage = std::min(CurrentPage, LastPage);
    ShowNewest = false;
    CurrentPage = std::max(CurrentPage - 1, 0);
    previousButton->setEnabled(CurrentPage != 0);
    nextButton->setEnabled(true);
    FormPaint();
}

void TRichPreviewForm::SpeedButton2Click() {
    // Keeps the shown page in place when leaving ShowNewest: CurrentPage 3 with LastPage 2 becomes
    // 2, the index already shown.
    CurrentPage = std::min(CurrentPage, LastPage);
    ShowNewest = false;
    setZoom(Zoom + ZoomStep);
    FormPaint();
}

void TRichPreviewForm::SpeedButton3Click() {
    CurrentPage = std::min(CurrentPage, LastPage);
    ShowNewest = false;
    setZoom(Zoom - ZoomStep);
    FormPaint();
}

void TRichPreviewForm::MaskEdit1Change() {
    bool ok = false;
    const double zoom = MaskEdit1->text().toDouble(&ok); // always with a point
    if (!ok) return; // half typed: the zoom stays until the box holds a number
    CurrentPage = std::min(CurrentPage, LastPage);
    ShowNewest = false;
    setZoom(zoom);
    FormPaint();
}

void TRichPreviewForm::resetZoom() {
    setZoom(1.0);
    FormPaint();
}

void TRichPreviewForm::showFirstPage() {
    ShowNewest = false;
    CurrentPage = 0;
    previousButton->setEnabled(false);
    nextButton->setEnabled(LastPage > 0);
    FormPaint();
}

void TRichPreviewForm::SpeedButton1Click() {
    ShowNewest = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog counts pages from 1, so index LastPage is page LastPage + 1.
    const int pages = LastPage + 1;
    printer_.setPrintRange(QPrinter::AllPages);
    // These are the bounds the print dialog offers for a page range.
    printer_.setFromTo(1, pages);
    // The pages go out on the sheet they were recorded on; the printer keeps its own after.
    const QPageLayout printerLayout = printer_.pageLayout();
    const bool ownSheet = !printerLayout.isEquivalentTo(recordedLayout_);
    // The layout is swapped only when it differs from the one the pages were recorded with.
    if (ownSheet) printer_.setPageLayout(recordedLayout_);
    if (choosePrintTarget(printer_, printer_.docName() + QStringLiteral(".pdf"))) {
        int first = 1, last = pages;
        if (printer_.printRange() == QPrinter::PageRange) {
            // Example with 3 pages: from 0 and to 10 give pages 1 to 3; a to below from is raised
            // to from.
            first = std::clamp(printer_.fromPage(), 1, pages);
            last = std::clamp(printer_.toPage(), first, pages);
        }
        printPages(first, last);
    }
    // Restored whether the dialog was accepted or cancelled.
    if (ownSheet) printer_.setPageLayout(printerLayout);
    QApplication::restoreOverrideCursor();
}

void TRichPreviewForm::printPages(int first, int last) {
    // A file takes the range as one document; a printer gets one job per page.
    const bool toFile = !printer_.outputFileName().isEmpty();
    ShowNewest = false;
    QPainter painter;
    // Indices are zero-based, so page 1 is slot 0.
    for (int i = first - 1; i <= last - 1; ++i) {
        CurrentPage = i;
        // The preview follows the page being printed.
        FormPaint();
        if (i >= int(pages_.size()) || !pages_[i]) continue;
        if (!painter.isActive()) {
            // The first page that is printed opens the painter, and with it the job or the file.
            if (!painter.begin(&printer_))
                return prompter().error(QStringLiteral("Not be able to start the printing."));
        } else if (toFile) {
            printer_.newPage();
        }
        pages_[i]->play(painter);
        // Ending the painter after each page closes that job, so the next page begins a new one.
        if (!toFile) painter.end();
    }
    // After a file's last page, the single painter is still open and is closed here.
    if (painter.isActive()) painter.end();
}

bool TRichPreviewForm::FormKeyDown(int key) {
    // Every key leaves the newest-page mode, even a key not handled here.
    ShowNewest = false;
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    switch (key) {
    // PageUp goes forward and PageDown goes back, as the button hints say.
    case Qt::Key_PageUp:
        nextButtonClick();
        return true;
    case Qt::Key_PageDown:
        previousButtonClick();
        return true;
    case Qt::Key_End:
        CurrentPage = LastPage;
        FormPaint();
        return true;
    case Qt::Key_Home:
        CurrentPage = 0;
        FormPaint();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Left:
        // Scrolls by one step of the bar; the bar stops at its ends.
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    default:
        // Unhandled keys go on to FormKeyPress and then to the control.
        return false;
    }
}

bool TRichPreviewForm::FormKeyPress(QChar c) {
    ShowNewest = false;
    switch (c.unicode()) {
    // '+', 'L' and 'l' zoom in; '-', 'S' and 's' zoom out; 'P' and 'p' print.
    case '+':
    case 'L':
    case 'l':
        SpeedButton2Click();
        return true;
    case '-':
    case 'S':
    case 's':
        SpeedButton3Click();
        return true;
    case 'P':
    case 'p':
        SpeedButton1Click();
        return true;
    default:
        return false;
    }
}

bool TRichPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Named keys are tried first, then the single character the key types.
        if (FormKeyDown(key->key())) return true;
        const QString text = key->text();
        if (text.size() == 1 && FormKeyPress(text.front())) return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click in the zoom box returns to zoom 1 and is consumed.
        if (watched == MaskEdit1) {
            resetZoom();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A right click on the picture resets the zoom, but the press is still passed on.
        if (watched == Image1 && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            resetZoom();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TRichPreviewForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The picture follows the view's size, so each resize repaints it.
    FormPaint();
}

void TRichPreviewForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Paints the shown page when the window appears.
    FormPaint();
}

} // namespace nib
