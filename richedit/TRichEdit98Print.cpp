// Format-range rendering: the body text of printed pages.
#include "richedit/PrintLayout.h"
#include "richedit/TRichEdit98.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace nib {

PrintLayout::PrintLayout(const QTextDocument& source, QPaintDevice* device, int width)
    : document_(source.clone()), device_(device), width_(width) {
    QTextDocument& doc = *document_;
    doc.setDefaultFont(source.defaultFont());
    doc.setDocumentMargin(0);
    doc.documentLayout()->setPaintDevice(device);
    doc.setTextWidth(width);
    length_ = std::max(0, doc.characterCount() - 1);

    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = box.top() + line.y();
            lines_.push_back({top, top + line.height(), block.position() + line.textStart()});
        }
    }
}

PrintLayout::~PrintLayout() = default;

bool PrintLayout::fits(const QPaintDevice* device, int width) const {
    return device == device_ && width == width_;
}

int PrintLayout::render(QPainter* painter, const QRect& rect, int start) const {
    auto first = std::lower_bound(lines_.begin(), lines_.end(), start,
                                  [](const Line& l, int pos) { return l.first < pos; });
    if (first != lines_.begin() && (first == lines_.end() || first->first > start))
        --first; // start lies inside a line: that line comes first
    if (first == lines_.end()) return length_;
    const double y0 = first->top;
    auto end = first;
    while (end != lines_.end() && end->bottom - y0 <= rect.height() + 0.01)
        ++end;
    if (end == first) return start; // not even one line fits
    const int next = end == lines_.end() ? length_ : end->first;
    if (!painter) return next;

    const double y1 = std::prev(end)->bottom;
    painter->save();
    painter->translate(rect.left(), rect.top() - y0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(-rect.left(), y0, rect.width() + rect.left(), y1 - y0);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter->setClipRect(context.clip, Qt::IntersectClip);
    document_->documentLayout()->draw(painter, context);
    painter->restore();
    return next;
}

std::shared_ptr<const PrintLayout> TRichEdit98::printLayout(QPaintDevice* device, int width) {
    if (!printLayout_ || !printLayout_->fits(device, width))
        printLayout_ = std::make_shared<PrintLayout>(*document(), device, width);
    return printLayout_;
}

int TRichEdit98::formatRange(QPainter* painter, QPaintDevice* device, const QRect& rect,
                             int start) {
    return printLayout(device, rect.width())->render(painter, rect, start);
}

void TRichEdit98::releaseFormatRange() {
    printLayout_.reset();
}

} // namespace nib
