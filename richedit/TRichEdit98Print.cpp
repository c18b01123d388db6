// Format-range rendering: the body text of printed pages.
#include "richedit/PrintLayout.h"
#include "richedit/TRichEdit98.h"

namespace nib {

// Returns the cached layout, building a new one when none is held yet or the held one does not fit
// this device and body size; the shared pointer keeps a returned layout alive even after the cache
// replaces or drops it.
std::shared_ptr<const PrintLayout> TRichEdit98::printLayout(QPaintDevice* device,
                                                            const QSize& body) {
    if (!printLayout_ || !printLayout_->fits(device, body))
        printLayout_ = std::make_shared<PrintLayout>(*document(), device, body);
    return printLayout_;
}

int TRichEdit98::formatRange(QPainter* painter, QPaintDevice* device, const QRect& rect,
                             int start) {
    // Successive pages with the same device and size reuse one layout, so the document is laid out
    // once per print run.
    return printLayout(device, rect.size())->render(painter, rect, start);
}

void TRichEdit98::releaseFormatRange() {
    // Drops the cache; the next formatRange lays the document out again.
    printLayout_.reset();
}

} // namespace nib
