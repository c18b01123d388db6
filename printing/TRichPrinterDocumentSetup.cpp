// A document's own page set-up, used for its jobs where the user chose none.
#include "printing/DocumentPageLayout.h"
#include "printing/TRichPrinter.h"

#include "richedit/PageSetup.h"

#include <QPrinter>

#include <utility>

namespace nib {

DocumentPageScope::DocumentPageScope(DocumentPageScope&& other) noexcept
    : engine_(std::exchange(other.engine_, nullptr)), layout_(other.layout_),
      margins_(other.margins_) {}

DocumentPageScope::~DocumentPageScope() {
    if (!engine_) return;
    try {
        engine_->endDocumentPageScope(*this);
    } catch (...) {
        // Only a job still open refuses the margins; the next job's scope sets them again.
    }
}

DocumentPageScope TRichPrinter::useDocumentPageSetup(const QTextDocument& document) {
    DocumentPageScope scope;
    // An outer scope holds already; while a job is open nothing may change; and what the
    // user chose all of, the document does not touch.
    constexpr TPageChoices all = pcPaper | pcOrientation | pcMargins;
    if (documentPageScope_ || Printing() || (UserPageChoices & all) == all) return scope;
    const DocumentPageSetup setup = documentPageSetup(document);
    if (setup.isEmpty()) return scope;
    const DocumentPageLayout wanted = documentPageLayout(setup, MeasureUnit());

    scope.engine_ = this;
    scope.layout_ = printer_->pageLayout();
    scope.margins_ = {MarginLeft(), MarginTop(), MarginRight(), MarginBottom()};
    documentPageScope_ = true;

    if (device()) {
        if (wanted.paper && !(UserPageChoices & pcPaper)) printer_->setPageSize(*wanted.paper);
        if (wanted.orientation && !(UserPageChoices & pcOrientation))
            printer_->setPageOrientation(*wanted.orientation);
    }
    if (!(UserPageChoices & pcMargins)) {
        if (wanted.marginLeft) setMarginLeft(*wanted.marginLeft);
        if (wanted.marginTop) setMarginTop(*wanted.marginTop);
        if (wanted.marginRight) setMarginRight(*wanted.marginRight);
        if (wanted.marginBottom) setMarginBottom(*wanted.marginBottom);
    }
    // The margins the document leaves alone are kept inside the new sheet too.
    ReapplyMargins();
    return scope;
}

void TRichPrinter::endDocumentPageScope(DocumentPageScope& scope) {
    documentPageScope_ = false;
    scope.engine_ = nullptr;
    if (device()) {
        if (!(UserPageChoices & pcPaper)) {
            printer_->setPageSize(scope.layout_.pageSize());
            printer_->setPageMargins(scope.layout_.margins(), scope.layout_.units());
        }
        if (!(UserPageChoices & pcOrientation))
            printer_->setPageOrientation(scope.layout_.orientation());
    }
    if (!(UserPageChoices & pcMargins)) {
        setMarginLeft(scope.margins_[0]);
        setMarginTop(scope.margins_[1]);
        setMarginRight(scope.margins_[2]);
        setMarginBottom(scope.margins_[3]);
    }
    ReapplyMargins();
}

} // namespace nib
