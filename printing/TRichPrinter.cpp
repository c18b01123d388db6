/*
 * Runs one print or preview job. BeginDoc opens the printer painter, or for a preview only resets
 * state. PrintDocument lays the source out one body rectangle at a time and records each page in
 * page_. NewPage either plays that recording on the printer or hands it to the preview window.
 * EndDoc closes the job. Every page starts in DrawPageFrame, which draws the header, footer, logo
 * and borders through PrintColumns and drawColumns, then resets the cursor for the body. A job
 * that fails part-way goes through abandonJob, so the next job starts with a blank recording and
 * no open painter.
 */
#include "printing/TRichPrinter.h"

#include "platform/UserLocale.h"
#include "printing/MarginStore.h"
#include "printing/PrintSource.h"
#include "printing/Printer.h"
#include "printing/PrinterErrors.h"
#include "printing/TRichPreviewForm.h"
#include "printing/TRichPrntProgDlg.h"
#include "richedit/PrintLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nib {

namespace {
// This resolution is used for fonts and text widths when no printer device is described or it
// reports a non-positive dpi.
constexpr int kFallbackDpi = 600;
} // namespace

// A null printer falls back to the process-wide Printer(), and margins are kept in the user's
// settings store unless setMarginStore replaces it.
TRichPrinter::TRichPrinter(QObject* owner, QPrinter* printer)
    : QObject(owner), printer_(printer ? printer : &Printer()), marginStore_(userMarginStore()) {
    font_ = QFont(QStringLiteral("Courier New"));
    font_.setPointSizeF(10);
    if (device()) printer_->setPageOrientation(QPageLayout::Portrait);
    // The line height depends on the font just set and on whether a device exists, so it is
    // computed after both.
    UpdateLineHeight();
    // The defaults are in the fields; the unit's setter clamps them against the printer.
    setMeasureUnit(muMillimeters);
}

// progress_ is a QPointer, so it is already null if the dialog was deleted elsewhere, and it is
// never deleted twice.
TRichPrinter::~TRichPrinter() {
    if (progress_) delete progress_;
}

std::optional<DeviceDescription> TRichPrinter::device() const {
    return describePrinter(*printer_);
}

// A job counts as printing exactly while the painter is open on the printer. A preview never opens
// it, so this is false during previews.
bool TRichPrinter::Printing() const {
    return printerPainter_.isActive();
}

// ---- Properties ------------------------------------------------------------------------

void TRichPrinter::setFont_HeaderFooter(const QFont& font) {
    // Without a printer device the new font is ignored and only the line height is recomputed.
    if (device()) {
        font_ = font;
        // A font given only in pixels gets a point size as at 96 dpi (16 px becomes 12 pt), so
        // outputFont can scale it to the printer.
        if (font_.pointSizeF() <= 0 && font_.pixelSize() > 0)
            font_.setPointSizeF(font_.pixelSize() * 72.0 / 96.0); // pixels at screen size
    }
    UpdateLineHeight();
}

QPageLayout::Orientation TRichPrinter::Orientation() const {
    return device() ? printer_->pageLayout().orientation() : QPageLayout::Portrait;
}

void TRichPrinter::setOrientation(QPageLayout::Orientation orientation) {
    // The painter is already open on the printer, so its page settings must not move under it.
    if (Printing())
        throw ELinePrinter(QStringLiteral("Unable to change orientation while printing"));
    if (device()) printer_->setPageOrientation(orientation);
}

QString TRichPrinter::Title() const {
    return device() ? printer_->docName() : QStringLiteral("<Unknown>");
}

void TRichPrinter::setTitle(const QString& title) {
    if (Printing()) throw ELinePrinter(QStringLiteral("Unable to change title while printing"));
    if (device()) printer_->setDocName(title);
}

void TRichPrinter::setOptions_Dialog(TPageOptions options) {
    const PageSetupOptions r = pageSetupOptions(options);
    options_ = r.options;
    dialogFlags_ = r.flags;
}

// ---- Fonts and lines ---------------------------------------------------------------------

int TRichPrinter::outputDpiX() const {
    // A missing description or a zero dpi both give 600.
    const auto d = device();
    return d && d->dpiX > 0 ? d->dpiX : kFallbackDpi;
}

int TRichPrinter::outputDpiY() const {
    const auto d = device();
    return d && d->dpiY > 0 ? d->dpiY : kFallbackDpi;
}

QFont TRichPrinter::outputFont() const {
    // Page recordings are drawn on devices of any resolution: a size in the printer's
    // pixels keeps the text the size it has on paper.
    QFont f = previewing_ ? previewFont_ : font_;
    // Points become printer pixels: 10 pt at 600 dpi is lround(10 * 600 / 72) = 83 px. The floor
    // of 1 px keeps a tiny font drawable.
    f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * outputDpiY() / 72.0))));
    return f;
}

void TRichPrinter::UpdateLineHeight() {
    const QFontMetrics metrics(outputFont(), layoutDevice(*printer_));
    // Inside a job a line is the font height plus any positive leading. Outside one it is the
    // height of an 'M', or 10 pixels with no device.
    if (Printing() || previewing_)
        LineHeight = metrics.height() + std::max(0, metrics.leading());
    else
        LineHeight = device() ? metrics.boundingRect(QLatin1Char('M')).height() : 10;
}

void TRichPrinter::refreshFont() {
    // Passing the font back through its setter converts a pixel-only size again before the height
    // is recomputed for the job's state.
    setFont_HeaderFooter(Font_HeaderFooter());
    UpdateLineHeight();
}

std::optional<int> TRichPrinter::textWidth(const QString& text) const {
    return QFontMetrics(outputFont(), layoutDevice(*printer_)).horizontalAdvance(text);
}

// ---- Progress ------------------------------------------------------------------------------

void TRichPrinter::UpdateProgress(const std::optional<QString>& status) {
    // The dialog shows only while a job runs and ShowProgress is on. Otherwise an open one is
    // closed and deleted, which nulls the QPointer, so the next job creates a fresh dialog.
    if (ShowProgress && (Printing() || previewing_)) {
        if (!progress_) progress_ = new TRichPrntProgDlg();
        if (!progress_->isVisible()) progress_->show();
        if (status) progress_->lblStatus->setText(*status);
        progress_->lblTitle->setText(Title());
        progress_->lblPageNumber->setText(QString::number(pageNumber_));
        progress_->repaint();
    } else if (progress_) {
        progress_->close();
        delete progress_;
    }
}

// ---- The job -------------------------------------------------------------------------------

QRect TRichPrinter::bodyRect() const {
    return QRect(LeftMarginPixels(), TopMarginPixels(), BodyWidth(), BodyHeight());
}

void TRichPrinter::BeginDoc() {
    // Saved margins load before OnBeginDoc, so handlers see them. A preview never opens the
    // painter, because its pages live only in page_.
    if (SaveMargins) LoadMargins();
    emit OnBeginDoc(this);
    if (!previewing_ && !printerPainter_.begin(printer_)) {
        const QString file = printer_->outputFileName();
        throw ELinePrinter(file.isEmpty()
                               ? QStringLiteral("Not be able to start the printing.")
                               : QStringLiteral("Impossible d'écrire dans %1").arg(file));
    }
    // The blank recording, font and page number must be ready before DrawPageFrame draws the first
    // page's header and footer into the recording.
    page_ = PageRecording();
    refreshFont();
    UpdateProgress(previewing_ ? QStringLiteral("Preparing to Print Preview")
                               : QStringLiteral("Preparing to Print"));
    lineNumber_ = 0;
    pageNumber_ = firstPageNumber_;
    DrawPageFrame();
}

// Plays the finished page on the open painter, then starts a blank recording for the next one.
void TRichPrinter::flushToPrinter() {
    page_.play(printerPainter_);
    page_ = PageRecording();
}

int TRichPrinter::NewPage() {
    // A print job plays the finished page and advances the printer first; if newPage fails, it
    // throws before the number grows. A preview numbers the new page first, then stores the old
    // recording, so the frame drawn next carries the new number.
    if (!previewing_) {
        flushToPrinter();
        if (!printer_->newPage())
            throw ELinePrinter(QStringLiteral("Not be able to print a new page."));
    }
    ++pageNumber_;
    if (previewing_) FlushPreviewPage(false);
    DrawPageFrame();
    return pageNumber_;
}

int TRichPrinter::NewLine() {
    cursorX_ = 0;
    cursorY_ += LineHeight;
    ++lineNumber_;
    // This breaks the page once the next line would not fit. With LineHeight 50 and BodyHeight
    // 1000, a cursor at 950 gives 950 + 50 >= 1000, so NewPage runs; its frame resets lineNumber_,
    // and 0 is returned.
    if (cursorY_ + LineHeight >= BodyHeight()) NewPage();
    return lineNumber_;
}

void TRichPrinter::EndDoc() {
    // A failure while finishing is held until the last preview page is stored, the progress dialog
    // closed and OnEndDoc emitted, then rethrown.
    std::exception_ptr failure;
    try {
        UpdateProgress(previewing_ ? QStringLiteral("Finished Preparing Preview")
                                   : QStringLiteral("Finished Printing"));
        if (!previewing_) {
            flushToPrinter();
            if (!printerPainter_.end())
                throw ELinePrinter(printer_->outputFileName().isEmpty()
                                       ? QStringLiteral("Not be able to end the printing.")
                                       : QStringLiteral("Not be able to print to a file."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (previewing_) {
        // Passing true stores the final page without opening another recording.
        FlushPreviewPage(true);
        previewing_ = false;
    }
    UpdateProgress();
    emit OnEndDoc(this);
    if (failure) std::rethrow_exception(failure);
}

// A job that failed half-way: nothing of it is printed, and the next job starts clean.
void TRichPrinter::abandonJob() {
    // The print run is aborted before the painter closes, and leaving preview mode closes the
    // progress dialog.
    if (printerPainter_.isActive()) {
        printer_->abort();
        printerPainter_.end();
    }
    page_ = PageRecording();
    previewing_ = false;
    UpdateProgress();
}

void TRichPrinter::PrintDocument(PrintSource& source, int firstPageNumber) {
    // The page-setup scope and ForgetLines both undo their changes on every exit from this method,
    // including a throw.
    const DocumentPageScope pageSetup = useDocumentPageSetup(source.document());
    firstPageNumber_ = firstPageNumber;
    struct ForgetLines {
        DocumentHeaderLines& lines;
        ~ForgetLines() { lines = {}; }
    } forgetLines{documentLines_};
    documentLines_ = documentHeaderLines(source.document());
    BeginDoc();
    try {
        const int n = source.textLength();
        source.releaseFormatting();
        int next = 0;
        int start = 0;
        // Each pass lays the source out for the current body, renders with no painter to learn
        // where the next page starts, and records this page's body from start. For example, with n
        // = 5000, a page covering 0..1800 returns 1800 and breaks the page. A pass returning 5000
        // or -1 ends the loop.
        do {
            start = next;
            const QRect body = bodyRect();
            const auto layout = source.layout(layoutDevice(*printer_), body.size());
            next = layout->render(nullptr, body, start);
            page_.drawBody(layout, body, start);
            // A page that took no character ends the job: nothing would ever fit.
            if (next < n && next != -1 && next > start) NewPage();
        } while (next < n && next != -1 && next > start);
        source.releaseFormatting();
    } catch (...) {
        source.releaseFormatting();
        abandonJob();
        throw;
    }
    EndDoc();
}

void TRichPrinter::PrintRichEdit(TRichEdit98& control, int firstPageNumber) {
    RichEditSource source(control);
    PrintDocument(source, firstPageNumber);
}

TRichPreviewForm* TRichPrinter::PreviewRichEdit(TRichEdit98& control) {
    RichEditSource source(control);
    return PreviewDocument(source);
}

TRichPreviewForm* TRichPrinter::PreviewDocument(PrintSource& source) {
    const DocumentPageScope pageSetup = useDocumentPageSetup(source.document());
    // previewFont_ is fixed before the job, so outputFont keeps using it throughout.
    // StartPreviewPage turns previewing_ on, which makes BeginDoc skip the printer.
    previewFont_ = Font_HeaderFooter();
    StartPreviewPage();
    const double aspect = PhysicalPageHeight() / PhysicalPageWidth();
    const auto d = device();
    // The sheet's origin is minus the printable area's offset: an offsetX of 120 puts the sheet's
    // left edge at x = -120 in page pixels. Without a device the left and top gutters give that
    // offset.
    const QRect paper(d ? -d->offsetX : -UnitsToPixelsX(GutterLeft()),
                      d ? -d->offsetY : -UnitsToPixelsY(GutterTop()),
                      UnitsToPixelsX(PhysicalPageWidth()), UnitsToPixelsY(PhysicalPageHeight()));
    preview_ = new TRichPreviewForm(aspect, paper, *printer_);
    preview_->show();
    preview_->repaint();
    followOwnerWindow(preview_);
    // The preview may be deleted before the job ends; the QPointer then makes the result null
    // instead of dangling.
    QPointer<TRichPreviewForm> form = preview_;
    PrintDocument(source, 1);
    if (form) form->showFirstPage();
    return form;
}

// The previews belong to the application, yet they go when the window that owns the engine
// closes: left open, they would keep the program running after it was quit.
void TRichPrinter::followOwnerWindow(TRichPreviewForm* preview) {
    // Entries of previews already gone are pruned first, so the list does not grow with every
    // preview. The filter is installed on the owner's top-level window only once, and only when
    // the owner is a widget.
    previews_.erase(std::remove_if(previews_.begin(), previews_.end(),
                                   [](const auto& p) { return p.isNull(); }),
                    previews_.end());
    previews_.push_back(preview);
    const auto* owner = qobject_cast<const QWidget*>(parent());
    if (!owner || followedWindow_) return;
    followedWindow_ = owner->window();
    followedWindow_->installEventFilter(this);
}

bool TRichPrinter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != followedWindow_ || event->type() != QEvent::Close || forwardingClose_)
        return QObject::eventFilter(watched, event);
    // The window decides whether it closes (it may ask about unsaved documents, and the
    // user may stay); the previews close only when it does.
    const QPointer<TRichPrinter> self = this;
    // The close is sent to the window itself with forwardingClose_ set, so this filter lets it
    // through. The event's accepted flag then tells whether the window really closes.
    forwardingClose_ = true;
    QCoreApplication::sendEvent(watched, event);
    // Closing the window may have destroyed the engine, so no member is touched unless self is
    // still alive. Returning true stops Qt from delivering the close a second time.
    if (!self) return true;
    forwardingClose_ = false;
    if (event->isAccepted()) {
        // The list is taken out before the previews close, so closing them cannot change the list
        // being walked.
        const auto previews = std::exchange(previews_, {});
        for (const QPointer<TRichPreviewForm>& p : previews)
            if (p) p->close();
    }
    return true;
}

void TRichPrinter::StartPreviewPage() {
    previewing_ = true;
    page_ = PageRecording();
}

void TRichPrinter::FlushPreviewPage(bool last) {
    // With the preview gone, the page is dropped. Every page but the last reopens preview mode.
    if (preview_) {
        preview_->StorePage(std::move(page_));
        preview_->FormPaint();
    }
    page_ = PageRecording();
    if (!last) StartPreviewPage();
}

// ---- The page frame ------------------------------------------------------------------------

void TRichPrinter::DrawPageFrame() {
    // The user's Header or Footer wins; the document's own line is used only when the user's is
    // empty. LineFormat is restored even when drawing throws.
    UpdateProgress(QStringLiteral("Currently Printing"));
    const QString savedFormat = LineFormat;
    try {
        const int T = TopMarginPixels();
        if (!Header.isEmpty()) {
            refreshFont();
            // HeaderLineTop gives an absolute y. Subtracting T makes it relative to the body top,
            // since drawColumns adds TopMarginPixels back.
            cursorY_ = HeaderLineTop(T, LineHeight) - T;
            LineFormat = HeaderFormat;
            PrintColumns(Header);
            drawLogo();
        } else if (const auto own = documentLine(DocumentHeaderFooter::Header)) {
            refreshFont();
            cursorY_ = HeaderLineTop(T, LineHeight) - T;
            drawColumns(documentLineColumns(*own, PixelsToUnitsX(BodyWidth())));
        }
        if (!Footer.isEmpty()) {
            refreshFont();
            // The footer is centred in the bottom margin. With BodyHeight 6000, bottom margin 400
            // and LineHeight 100, the footer sits at 6000 + 150 = 6150 below the body top.
            cursorY_ = BodyHeight() + (BottomMarginPixels() - LineHeight) / 2;
            LineFormat = FooterFormat;
            PrintColumns(Footer);
        } else if (const auto own = documentLine(DocumentHeaderFooter::Footer)) {
            refreshFont();
            cursorY_ = BodyHeight() + (BottomMarginPixels() - LineHeight) / 2;
            drawColumns(documentLineColumns(*own, PixelsToUnitsX(BodyWidth())));
        }
    } catch (...) {
        LineFormat = savedFormat;
        throw;
    }
    LineFormat = savedFormat;
    cursorX_ = 0;
    cursorY_ = 0;
    lineNumber_ = 0;
    emit OnNewPage(this);
    drawBorders();
}

void TRichPrinter::PrintColumns(const QString& text) {
    const QStringList formats = SplitColumns(LineFormat);
    const QStringList texts = SplitColumns(text);
    std::vector<LineColumn> columns;
    // Each format column takes the text column at the same index. Missing texts print empty and
    // extra texts are dropped; templates are expanded only in texts holding "{$".
    for (qsizetype i = 0; i < formats.size(); ++i) {
        QString t = i < texts.size() ? texts[i] : QString();
        if (t.contains(QLatin1String("{$"))) {
            const QLocale locale = userLocale();
            t = ExpandTemplate(
                t, {lineNumber_, pageNumber_, templateDate(locale), templateTime(locale), Title()});
        }
        columns.push_back({ParseColumnFormat(formats[i], DefaultColumnWidth), t});
    }
    drawColumns(columns);
}

// The columns from the body's left edge on, each text cut to its column's width.
void TRichPrinter::drawColumns(const std::vector<LineColumn>& columns) {
    const QFont font = outputFont();
    const int y = TopMarginPixels() + cursorY_;
    const int dpiX = outputDpiX();
    cursorX_ = LeftMarginPixels();
    for (const LineColumn& column : columns) {
        const int w = UnitsToPixelsX(column.format.width);
        const QString t =
            FitText(column.text, w, [this](const QString& s) { return textWidth(s); });
        const int tw = textWidth(t).value_or(0);
        // The text is placed inside its column by alignment, while the cursor always advances by
        // the full column width.
        page_.drawText(QPoint(cursorX_ + ColumnTextOffset(column.format.alignment, w, tw, dpiX), y),
                       font, t);
        cursorX_ += w;
    }
    // Only a line inside the body advances the cursor; a line placed outside 0..BodyHeight leaves
    // it alone.
    if (cursorY_ >= 0 && cursorY_ < BodyHeight()) NewLine();
}

std::optional<DocumentHeaderFooter>
TRichPrinter::documentLine(DocumentHeaderFooter::Kind kind) const {
    // Documents number pages within the job: with a first page of 5, page 7 asks for the
    // document's third page. A line that is blank after trimming counts as none.
    const auto line = documentLineFor(documentLines_, kind, pageNumber_ - firstPageNumber_ + 1);
    if (!line || line->text.trimmed().isEmpty()) return std::nullopt;
    return line;
}

void TRichPrinter::drawLogo() {
    // A null logo draws nothing.
    if (BitmapLogo.isNull()) return;
    const QRect target = LogoRectangle({TopMarginPixels(), LeftMarginPixels(), BodyWidth(),
                                        BodyHeight(), LineHeight, LogoTop, LogoLeft, LogoWidth,
                                        LogoHeight, PhysicalPageWidth(), PhysicalPageHeight()});
    page_.drawImage(target, BitmapLogo);
}

void TRichPrinter::drawBorders() {
    // The border offset is converted separately per axis, because the horizontal and vertical dpi
    // can differ.
    const int gx = UnitsToPixelsX(BorderOffset), gy = UnitsToPixelsY(BorderOffset);
    for (const BorderLine& b :
         BorderLines(PageBorders, LeftMarginPixels(), TopMarginPixels(), BodyWidth(), BodyHeight(),
                     gx, gy, outputDpiX(), outputDpiY()))
        page_.drawLine(b.line, b.penWidth);
}

} // namespace nib
