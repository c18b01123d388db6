#include "printing/PrintSource.h"

#include "richedit/PrintLayout.h"
#include "richedit/TRichEdit98.h"

#include <QTextDocument>

namespace nib {

int RichEditSource::textLength() const {
    return editor_.textLength();
}

std::shared_ptr<const PrintLayout> RichEditSource::layout(QPaintDevice* device, int width) {
    return editor_.printLayout(device, width);
}

void RichEditSource::releaseFormatting() {
    editor_.releaseFormatRange();
}

int TextDocumentSource::textLength() const {
    return std::max(0, document_.characterCount() - 1);
}

std::shared_ptr<const PrintLayout> TextDocumentSource::layout(QPaintDevice* device, int width) {
    if (!layout_ || !layout_->fits(device, width))
        layout_ = std::make_shared<PrintLayout>(document_, device, width);
    return layout_;
}

} // namespace nib
