#include "workspace/OpenProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace nib {

OpenProgress::OpenProgress(QStatusBar* statusBar, const QString& fileName, int delayMs)
    : statusBar_(statusBar), fileName_(fileName), delayMs_(delayMs) {
    clock_.start();
}

OpenProgress::~OpenProgress() {
    delete box_;
}

void OpenProgress::report(double done) {
    if (!statusBar_ || clock_.elapsed() < delayMs_) return;
    const int percent = std::clamp(static_cast<int>(std::lround(done * 100.0)), 0, 100);
    // Drawn again a few times a second at most: each drawing takes from the reading.
    if (percent == last_ || (box_ && painted_.elapsed() < 100 && percent < 100)) return;
    last_ = percent;
    painted_.start();
    if (!box_) {
        box_ = new QWidget(statusBar_);
        auto* row = new QHBoxLayout(box_);
        row->setContentsMargins(4, 0, 4, 0);
        row->addWidget(new QLabel(QStringLiteral("Ouverture de %1").arg(fileName_), box_));
        bar_ = new QProgressBar(box_);
        bar_->setRange(0, 100);
        bar_->setMaximumWidth(200);
        row->addWidget(bar_);
        statusBar_->addWidget(box_, 1);
        box_->show();
        bar_->setValue(percent);
        // No event is let through while opening: lay out and draw now.
        statusBar_->layout()->activate();
        statusBar_->repaint();
        return;
    }
    bar_->setValue(percent);
    bar_->repaint();
}

ReadProgress OpenProgress::reporter() {
    return [this](double done) { report(done); };
}

} // namespace nib
