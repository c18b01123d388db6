/*
 * Draws the 16 palette colours as an 8 by 2 grid of equal cells and keeps two chosen cells,
 * foreground_ and background_. Each holds a palette index or -1. The setters bound the index and
 * repaint without signalling, while a mouse press changes a cell, repaints and emits changed().
 * cellRect maps an index to its cell from the current widget size, and both painting and
 * hit-testing go through it, so they agree. indexOf and the colour getters translate between
 * palette indices and QColor values.
 */
#include "dialogs/ColorGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace nib {

namespace {
constexpr int kColumns = 8;
constexpr int kRows = 2;
} // namespace

const std::array<QColor, 16>& ColorGrid::colors() {
    // Built once on the first call. A colour's cell index is its position here, so reordering the
    // table changes what every stored index means.
    static const std::array<QColor, 16> palette = {
        QColor(0x00, 0x00, 0x00), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
        QColor(0x80, 0x80, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x80),
        QColor(0x00, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80),
        QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0xFF, 0x00),
        QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0xFF, 0xFF),
        QColor(0xFF, 0xFF, 0xFF)};
    return palette;
}

int ColorGrid::indexOf(const QColor& color) {
    if (!color.isValid()) return -1;
    const auto& all = colors();
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i].rgb() == color.rgb()) return i;
    return -1;
}

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorGrid::setForegroundIndex(int index) {
    // Anything outside 0..15, such as 16 or -5, becomes -1, the "no cell" value that the getters
    // and the painter understand.
    foreground_ = (index >= 0 && index < 16) ? index : -1;
    update();
}

void ColorGrid::setBackgroundIndex(int index) {
    background_ = (index >= 0 && index < 16) ? index : -1;
    update();
}

QColor ColorGrid::foregroundColor() const {
    return foreground_ < 0 ? QColor() : colors()[foreground_];
}

QColor ColorGrid::backgroundColor() const {
    return background_ < 0 ? QColor() : colors()[background_];
}

QSize ColorGrid::sizeHint() const {
    // 22 pixels per cell plus one gives 177 by 45. cellRect then gets (177-1)/8 = 22-pixel
    // columns, and the extra pixel holds the outline that drawRect paints one pixel past each
    // cell.
    return QSize(kColumns * 22 + 1, kRows * 22 + 1);
}

QRect ColorGrid::cellRect(int index) const {
    const int w = (width() - 1) / kColumns;
    const int h = (height() - 1) / kRows;
    // Row-major: index 9 in a 177 by 45 widget is column 1, row 1, giving the rect (22, 22, 22,
    // 22).
    return QRect((index % kColumns) * w, (index / kColumns) * h, w, h);
}

int ColorGrid::cellAt(const QPoint& point) const {
    for (int i = 0; i < kColumns * kRows; ++i)
        if (cellRect(i).contains(point)) return i;
    return -1;
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QRect r = cellRect(i);
        p.fillRect(r, colors()[i]);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        // Marks as the classic grid draws them: "FG" for the text colour, "BG" for the
        // background, in a contrasting ink.
        QString mark;
        if (i == foreground_) mark = QStringLiteral("FG");
        // A cell chosen for both roles shows "FB".
        if (i == background_) mark = mark.isEmpty() ? QStringLiteral("BG") : QStringLiteral("FB");
        if (!mark.isEmpty()) {
            // Light fills get black ink and dark fills white, judged by the fill's gray level.
            p.setPen(qGray(colors()[i].rgb()) < 128 ? Qt::white : Qt::black);
            QFont f = font();
            f.setPixelSize(9);
            p.setFont(f);
            p.drawText(r, Qt::AlignCenter, mark);
        }
    }
}

void ColorGrid::mousePressEvent(QMouseEvent* event) {
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0) return;
    // Pressing the cell that is already chosen, or using another button, falls through to the
    // early return, with no repaint and no changed().
    if (event->button() == Qt::LeftButton && cell != foreground_) {
        foreground_ = cell;
    } else if (event->button() == Qt::RightButton && cell != background_) {
        background_ = cell;
    } else {
        return;
    }
    update();
    emit changed();
}

} // namespace nib
