#include "editing/Trruler.h"

#include <QPainter>

namespace nib {

Trruler::Trruler(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Trruler::sizeHint() const { return {400, 24}; }

void Trruler::setIndents(int first, int left, int right) {
    first_ = first;
    left_ = left;
    right_ = right;
    update();
}

void Trruler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.fillRect(rect().adjusted(0, 4, 0, -4), palette().base());
}

} // namespace nib
