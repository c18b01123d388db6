#pragma once
// The print engine: prints a document page by page inside margins, with a header line,
// a footer line, a logo and border lines, or records the same pages for the preview.

#include "printing/DocumentHeaderLines.h"
#include "printing/HeaderFooterTemplates.h"
#include "printing/PageGeometry.h"
#include "printing/PageRecording.h"
#include "printing/PageSetup.h"
#include "printing/TRichPreviewForm.h"
#include "printing/TRichPrntProgDlg.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPrinter;
class QTextDocument;

namespace nib {

class MarginStore;
class PrintSource;
class TRichEdit98;
class TRichPrinter;

// Parts of the page set-up the user chose; a document's own set-up gives the others.
enum TPageChoice : unsigned { pcPaper = 1, pcOrientation = 2, pcMargins = 4 };
using TPageChoices = unsigned;

// While it lives, the engine's jobs use a document's own paper, orientation and margins where
// the user chose none; it puts back the engine's own when it ends, except what the user
// chose meanwhile.
class DocumentPageScope {
public:
    DocumentPageScope() = default;
    DocumentPageScope(DocumentPageScope&& other) noexcept;
    DocumentPageScope& operator=(DocumentPageScope&&) = delete;
    ~DocumentPageScope();

private:
    friend class TRichPrinter;
    TRichPrinter* engine_ = nullptr;
    QPageLayout layout_;
    std::array<double, 4> margins_{}; // left, top, right, bottom
};

class TRichPrinter : public QObject, public PageGeometry {
    Q_OBJECT
public:
    // printer: the printer object to use; the process-wide one when null.
    explicit TRichPrinter(QObject* owner = nullptr, QPrinter* printer = nullptr);
    ~TRichPrinter() override;

    // ---- Properties ---------------------------------------------------------------
    bool SaveMargins = false;
    QImage BitmapLogo;
    QString Header = QStringLiteral("{$TITLE}");
    QString HeaderFormat = QStringLiteral(">100");
    QString Footer = QStringLiteral("Page {$PAGE}");
    QString FooterFormat = QStringLiteral(">100");
    TPageBorders PageBorders = 0;
    bool ShowProgress = true;
    QString LineFormat;

    QFont Font_HeaderFooter() const { return font_; }
    void setFont_HeaderFooter(const QFont& font);
    QPageLayout::Orientation Orientation() const;
    void setOrientation(QPageLayout::Orientation orientation);
    QString Title() const;
    void setTitle(const QString& title);
    TPageOptions Options_Dialog() const { return options_; }
    void setOptions_Dialog(TPageOptions options);
    std::uint32_t DialogFlags() const { return dialogFlags_; }

    // ---- Jobs ---------------------------------------------------------------------
    void PrintRichEdit(TRichEdit98& control, int firstPageNumber);
    // Returns the preview window; it belongs to the application and closes itself.
    TRichPreviewForm* PreviewRichEdit(TRichEdit98& control);
    void PrintDocument(PrintSource& source, int firstPageNumber);
    TRichPreviewForm* PreviewDocument(PrintSource& source);

    void BeginDoc();
    int NewPage();
    int NewLine();
    void EndDoc();
    void DrawPageFrame();
    void PrintColumns(const QString& text);
    int PageNumber() const { return pageNumber_; }
    int LineNumber() const { return lineNumber_; }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    bool Previewing() const { return previewing_; }
    bool Printing() const override;
    void UpdateLineHeight();
    // The header and footer font sized for the output device.
    QFont outputFont() const;
    void UpdateProgress(const std::optional<QString>& status = std::nullopt);
    TRichPrntProgDlg* progressDialog() const { return progress_; }

    // ---- A document's own page set-up and headers and footers ----------------------
    // Print and preview jobs take their document's own set-up by themselves; a command that
    // asks the user first (print dialog, page setup) holds the scope around the question, so
    // the dialog shows the document's set-up and what the user changes there wins. Jobs also
    // print the document's own header or footer where Header or Footer is empty.
    [[nodiscard]] DocumentPageScope useDocumentPageSetup(const QTextDocument& document);
    // What the user chose of the page set-up; a confirmed page setup dialog chooses it all.
    TPageChoices UserPageChoices = 0;

    // ---- Page setup and saved margins ----------------------------------------------
    bool ExecutePageSetup();
    void LoadMargins();
    void StoreMargins();
    // Where saved margins live; the user's settings store by default.
    void setMarginStore(std::unique_ptr<MarginStore> store);

    std::optional<DeviceDescription> device() const override;
    QPrinter& printer() const { return *printer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void OnBeginDoc(TRichPrinter* sender);
    void OnEndDoc(TRichPrinter* sender);
    void OnNewPage(TRichPrinter* sender);

private:
    friend class DocumentPageScope;
    void endDocumentPageScope(DocumentPageScope& scope);
    void followOwnerWindow(TRichPreviewForm* preview);
    void StartPreviewPage();
    void FlushPreviewPage(bool last);
    void flushToPrinter();
    void abandonJob();
    void refreshFont();
    void drawColumns(const std::vector<LineColumn>& columns);
    std::optional<DocumentHeaderFooter> documentLine(DocumentHeaderFooter::Kind kind) const;
    void drawLogo();
    void drawBorders();
    QRect bodyRect() const;
    int outputDpiX() const;
    int outputDpiY() const;
    std::optional<int> textWidth(const QString& text) const;

    QPrinter* printer_;
    QPainter printerPainter_;
    PageRecording page_;
    QFont font_;
    QFont previewFont_;
    TPageOptions options_ = poMargins;
    std::uint32_t dialogFlags_ = 0;
    int firstPageNumber_ = 1;
    int pageNumber_ = 0;
    int lineNumber_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool previewing_ = false;
    QPointer<TRichPreviewForm> preview_;
    std::vector<QPointer<TRichPreviewForm>> previews_; // closed with the owner's window
    QPointer<QWidget> followedWindow_;
    bool forwardingClose_ = false;
    QPointer<TRichPrntProgDlg> progress_;
    std::unique_ptr<MarginStore> marginStore_;
    bool documentPageScope_ = false;
    // The printed document's own headers and footers, for the lines the user left empty.
    DocumentHeaderLines documentLines_;
};

} // namespace nib
