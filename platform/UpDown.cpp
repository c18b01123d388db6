/*
 * Stacks two arrow buttons that step the integer held in a buddy line edit. That text is the only
 * state: position reads it and setPosition writes it, both clamped to the range.
 */
#include "platform/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nib {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(minimum), max_(maximum) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Buttons repeat while held and take no focus, so the caret stays in the line edit.
    auto makeArrow = [this, layout](Qt::ArrowType arrow, int step) {
        auto* b = new QToolButton(this);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, step] { stepBy(step); });
        layout->addWidget(b);
    };
    makeArrow(Qt::UpArrow, 1);
    makeArrow(Qt::DownArrow, -1);
}

int UpDown::position() const {
    bool ok = false;
    const int v = buddy_->text().trimmed().toInt(&ok);
    // Text that is not an integer reads as the minimum; " 42 " with range 0 to 10 reads as 10.
    return ok ? std::clamp(v, min_, max_) : min_;
}

void UpDown::setPosition(int value) {
    buddy_->setText(QString::number(std::clamp(value, min_, max_)));
}

void UpDown::stepBy(int steps) {
    setPosition(position() + steps);
}

} // namespace nib
