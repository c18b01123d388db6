#pragma once

#include <QApplication>
#include <QWidget>

namespace nib {

// The hourglass while a document is being read; however the work ends, the cursor comes
// back and the window comes forward.
class BusyWindowGuard {
public:
    explicit BusyWindowGuard(QWidget* window) : window_(window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyWindowGuard() {
        QApplication::restoreOverrideCursor();
        window_->raise();
        window_->activateWindow();
    }
    BusyWindowGuard(const BusyWindowGuard&) = delete;
    BusyWindowGuard& operator=(const BusyWindowGuard&) = delete;

private:
    QWidget* window_;
};

} // namespace nib
