/*
 * Keeps the page's drawing calls, in order, as tagged items in items_, and play replays them on
 * any painter through the Player visitor. Each item is drawn between save and restore, so a font
 * or pen set for one item never carries over to the next. Body items share ownership of their
 * layout, which stays alive as long as the recording does.
 */
#include "printing/PageRecording.h"

#include "richedit/PrintLayout.h"

#include <QPainter>
#include <QPen>

namespace nib {

void PageRecording::drawText(const QPoint& topLeft, const QFont& font, const QString& text) {
    items_.emplace_back(Text{topLeft, font, text});
}

void PageRecording::drawLine(const QLine& line, int penWidth) {
    items_.emplace_back(Line{line, penWidth});
}

void PageRecording::drawImage(const QRect& target, const QImage& image) {
    items_.emplace_back(Image{target, image});
}

void PageRecording::drawBody(std::shared_ptr<const PrintLayout> layout, const QRect& rect,
                             int start) {
    items_.emplace_back(Body{std::move(layout), rect, start});
}

// Draws one kept item; the struct gives std::visit one overload per kind.
struct PageRecording::Player {
    QPainter& p;

    void operator()(const Text& item) const {
        p.setFont(item.font);
        p.setPen(Qt::black);
        // The very large box, with no clipping and a single line, only anchors the text at its
        // top-left corner; the text never wraps.
        p.drawText(QRect(item.topLeft, QSize(1 << 20, 1 << 16)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, item.text);
    }
    void operator()(const Line& item) const {
        QPen pen(Qt::black);
        pen.setWidth(item.penWidth);
        p.setPen(pen);
        p.drawLine(item.line);
    }
    void operator()(const Image& item) const { p.drawImage(item.target, item.image); }
    void operator()(const Body& item) const { item.layout->render(&p, item.rect, item.start); }
};

void PageRecording::play(QPainter& painter) const {
    for (const auto& item : items_) {
        painter.save();
        std::visit(Player{painter}, item);
        painter.restore();
    }
}

} // namespace nib
