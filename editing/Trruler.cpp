/*
 * Draws a ruler and lets the user drag its three indent markers. The indents are kept as whole
 * points in first_, left_ and right_, and turned into pixels through pixelsPerPoint, which scales
 * the screen's logical DPI by the zoom. markerX places each marker and markerAt finds the one
 * under the pointer. A press records which marker was taken and the indents at that moment, and
 * each move updates that marker through dragTo. The release applies the last position and emits
 * tabChange only when an indent differs from its press value.
 */
#include "editing/Trruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace nib {

namespace {

constexpr int kHeight = 24;
constexpr int kGrab = 5; // pixels either side of a marker that take it
constexpr double kPointsPerCm = 72.0 / 2.54;
constexpr int kTextOrigin = 4; // points: where the text's left margin lies

// Pointing down, the base lies along `top` and the tip lies `size` below it; pointing up, the tip
// is at `top` and the base is `size` below.
QPainterPath triangle(int x, bool pointingDown, int top, int size) {
    QPainterPath path;
    if (pointingDown) {
        path.moveTo(x - size, top);
        path.lineTo(x + size, top);
        path.lineTo(x, top + size);
    } else {
        path.moveTo(x, top);
        path.lineTo(x + size, top + size);
        path.lineTo(x - size, top + size);
    }
    path.closeSubpath();
    return path;
}

} // namespace

Trruler::Trruler(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Retraits : première ligne, gauche, droit"));
}

QSize Trruler::sizeHint() const {
    return {400, kHeight};
}

double Trruler::pixelsPerPoint() const {
    // Example: at 96 DPI and scale 1 a point is 1.333 pixels, and at scale 2 it is 2.667.
    return logicalDpiX() / 72.0 * scale_;
}

void Trruler::setScale(double scale) {
    // A zoom that is not positive is ignored, and an unchanged zoom skips the repaint.
    if (scale <= 0 || scale == scale_) return;
    scale_ = scale;
    update();
}

int Trruler::pointsAt(double pixels) const {
    // Rounded to the nearest whole point: at 96 DPI and scale 1, 100 pixels give 75 points.
    return static_cast<int>(std::lround(pixels / pixelsPerPoint()));
}

void Trruler::setIndents(int first, int left, int right) {
    if (first == first_ && left == left_ && right == right_) return;
    first_ = first;
    left_ = left;
    right_ = right;
    update();
}

int Trruler::markerX(Marker marker) const {
    const double ppp = pixelsPerPoint();
    switch (marker) {
    case Marker::First:
        return static_cast<int>(std::lround(first_ * ppp));
    case Marker::Left:
        // The left marker is drawn relative to the first-line marker: first 4 and left 10 put it
        // at 14 points.
        return static_cast<int>(std::lround((first_ + left_) * ppp));
    case Marker::Right:
        break;
    }
    return width() - static_cast<int>(std::lround(right_ * ppp));
}

std::optional<Trruler::Marker> Trruler::markerAt(const QPoint& pos) const {
    // The first-line marker hangs from the top edge; the other two stand on the bottom.
    const bool top = pos.y() < height() / 2;
    const Marker candidates[] = {Marker::First, Marker::Left, Marker::Right};
    for (Marker m : candidates) {
        // Only the first-line marker can be taken in the top half, and only the other two in the
        // bottom half; if those two lie within kGrab of each other, Left wins because it is tried
        // first.
        if ((m == Marker::First) != top) continue;
        if (std::abs(pos.x() - markerX(m)) <= kGrab) return m;
    }
    return std::nullopt;
}

void Trruler::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A press that misses every marker leaves dragged_ empty, so the moves that follow only change
    // the cursor shape.
    dragged_ = markerAt(e->position().toPoint());
    // The press values anchor a first-line drag and tell the release whether anything moved.
    pressFirst_ = first_;
    pressLeft_ = left_;
    pressRight_ = right_;
}

void Trruler::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (dragged_) {
        dragTo(pos.x());
        return;
    }
    setCursor(markerAt(pos) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void Trruler::dragTo(int x) {
    // The marker cannot leave the widget.
    x = std::clamp(x, 0, width());
    switch (*dragged_) {
    case Marker::First: {
        // The later lines stay where they are: the left marker keeps its place on the page.
        const int absoluteLeft = pressFirst_ + pressLeft_;
        first_ = pointsAt(x);
        // Example: at the press, first 4 and left 10 give 14; moving first to 8 sets left to 6, so
        // the left marker stays at 14.
        left_ = absoluteLeft - first_;
        break;
    }
    case Marker::Left:
        left_ = pointsAt(x) - first_;
        break;
    case Marker::Right:
        // The right indent is measured back from the right edge.
        right_ = pointsAt(width() - x);
        break;
    }
    update();
}

void Trruler::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !dragged_) return;
    const Marker marker = *dragged_;
    dragTo(e->position().toPoint().x());
    dragged_.reset();
    // Dropping the marker where it was taken emits nothing.
    if (first_ == pressFirst_ && left_ == pressLeft_ && right_ == pressRight_) return;
    // Only the dragged marker's own value is sent, even though a first-line drag also changed
    // left_.
    const int value = marker == Marker::First ? first_ : marker == Marker::Left ? left_ : right_;
    emit tabChange(marker, value);
}

void Trruler::drawScale(QPainter& p) const {
    const double ppp = pixelsPerPoint();
    const double origin = kTextOrigin * ppp;
    // The ticks are a quarter centimetre apart, 72 / 2.54 / 4 ≈ 7.09 points.
    const double quarter = kPointsPerCm / 4 * ppp;
    const int baseline = height() - 7;
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(palette().color(QPalette::Text));
    for (int i = 0;; ++i) {
        const double x = origin + i * quarter;
        if (x > width()) break;
        const int xi = static_cast<int>(std::lround(x));
        // Every fourth tick is a whole centimetre and gets its number instead of a line; the tick
        // at 0 gets no number.
        if (i % 4 == 0 && i > 0) {
            const QString label = QString::number(i / 4);
            const int w = p.fontMetrics().horizontalAdvance(label);
            p.drawText(xi - w / 2, baseline - 2, label);
        } else {
            // Half-centimetre ticks are 4 pixels high and quarter ticks are 2.
            const int tick = i % 2 == 0 ? 4 : 2;
            p.drawLine(xi, baseline - tick, xi, baseline);
        }
    }
}

void Trruler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The light band runs from whichever of the first-line and left markers lies further left up
    // to the right marker.
    const int left = markerX(Marker::First) < markerX(Marker::Left) ? markerX(Marker::First)
                                                                    : markerX(Marker::Left);
    const QRect band = rect().adjusted(0, 4, 0, -4);
    p.fillRect(band, palette().mid());
    p.fillRect(QRect(QPoint(left, band.top()), QPoint(markerX(Marker::Right), band.bottom())),
               palette().base());
    drawScale(p);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().button());
    const int size = 5;
    p.drawPath(triangle(markerX(Marker::First), true, 0, size));
    p.drawPath(triangle(markerX(Marker::Left), false, height() - size - 1, size));
    p.drawPath(triangle(markerX(Marker::Right), false, height() - size - 1, size));
}

} // namespace nib
