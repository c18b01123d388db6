#pragma once
// Drives a real modal dialog from a test: once a modal window of the wanted class shows,
// the test's actions run on it (the actions end it). A dialog the actions leave open is
// rejected after a few seconds, so a test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace nib::test {

template <class Dialog> class ModalDialogDriver {
public:
    explicit ModalDialogDriver(std::function<void(Dialog&)> act) : act_(std::move(act)) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    // Whether a dialog of the class showed and was handed to the actions.
    bool ran() const { return ran_; }
    // Modal windows of other classes that showed meanwhile (a question the dialog asked).
    int othersSeen() const { return others_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal); dialog && !ran_) {
            ran_ = true;
            act_(*dialog);
            return;
        }
        if (modal && modal != lastOther_ && !qobject_cast<Dialog*>(modal)) {
            lastOther_ = modal;
            ++others_;
        }
        if (clock_.elapsed() > 5000) {
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else if (modal)
                modal->close();
            if (!modal) timer_.stop();
        }
    }

    std::function<void(Dialog&)> act_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool ran_ = false;
    int others_ = 0;
    QPointer<QWidget> lastOther_;
};

} // namespace nib::test
