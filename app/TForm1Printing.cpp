// Print, preview and page setup commands.
#include "app/TForm1.h"

#include "printing/TRichPreviewForm.h"
#include "printing/TRichPrinter.h"
#include "richedit/TRichEdit98.h"
#include "workspace/TPageControl.h"

#include <QFont>
#include <QPrinter>

namespace nib {

TRichPrinter* TForm1::makeRichPrinter1(QObject* owner) {
    auto* p = new TRichPrinter(owner);
    p->setMarginTop(30);
    p->setMarginBottom(25);
    p->setMarginLeft(25);
    p->setMarginRight(15);
    p->LogoWidth = 25;
    p->LogoHeight = 20;
    p->Header = QStringLiteral("{$TITLE}");
    p->HeaderFormat = QStringLiteral("<50|^100");
    p->Footer = QStringLiteral("Page {$PAGE}");
    p->FooterFormat = QStringLiteral(">100");
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8); // 11 pixels on a 96 dpi screen
    font.setStyleHint(QFont::Monospace);
    p->setFont_HeaderFooter(font);
    p->BorderOffset = 2;
    p->setOptions_Dialog(poMargins);
    return p;
}

void TForm1::Imprimer1Click() {
    TRichEdit98* editor = activeEditor();
    if (!editor) return;
    const QString caption = PageControl1->activeCaption();
    QPrinter& printer = RichPrinter1->printer();
    // The dialog shows the document's own page set-up; what the user changes there wins.
    const DocumentPageScope pageSetup = RichPrinter1->useDocumentPageSetup(*editor->document());
    if (!choosePrintTarget(printer, caption + QStringLiteral(".pdf"))) return;
    RichPrinter1->setTitle(caption);
    RichPrinter1->PrintRichEdit(*editor, 1);
}

void TForm1::printButtonClick() {
    if (activePage()) Imprimer1Click();
}

void TForm1::Prvisualiser1Click() {
    TRichEdit98* editor = activeEditor();
    if (!editor) return;
    RichPrinter1->setTitle(PageControl1->activeCaption());
    RichPrinter1->PreviewRichEdit(*editor);
}

void TForm1::Miseenpage1Click() {
    // The dialog opens on the active document's own page set-up, if it brings one.
    TRichEdit98* editor = activeEditor();
    const DocumentPageScope pageSetup =
        editor ? RichPrinter1->useDocumentPageSetup(*editor->document()) : DocumentPageScope();
    RichPrinter1->ExecutePageSetup();
}

} // namespace nib
