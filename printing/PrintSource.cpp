/*
 * Two sources of text for the print engine. One forwards every request to an editor; the other
 * lays out a bare document itself and keeps that layout between pages.
 */
#include "printing/PrintSource.h"

#include "richedit/PrintLayout.h"
#include "richedit/TRichEdit98.h"

#include <QTextDocument>

namespace nib {

int RichEditSource::textLength() const {
    return editor_.textLength();
}

std::shared_ptr<const PrintLayout> RichEditSource::layout(QPaintDevice* device, const QSize& body) {
    return editor_.printLayout(device, body);
}

void RichEditSource::releaseFormatting() {
    editor_.releaseFormatRange();
}

const QTextDocument& RichEditSource::document() const {
    return *editor_.document();
}

int TextDocumentSource::textLength() const {
    // characterCount includes the final paragraph separator, which is left out here; an empty
    // count gives 0.
    return std::max(0, document_.characterCount() - 1);
}

std::shared_ptr<const PrintLayout> TextDocumentSource::layout(QPaintDevice* device,
                                                              const QSize& body) {
    // A new layout is built only when none is kept or the kept one does not fit this device and
    // body size.
    if (!layout_ || !layout_->fits(device, body))
        layout_ = std::make_shared<PrintLayout>(document_, device, body);
    return layout_;
}

} // namespace nib
