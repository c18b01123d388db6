// The window's life beside the documents: the notification-area icon, files handed
// over by a second start, and the end of the desktop session.
#include "app/TForm1.h"

#include "dialogs/Tprefs.h"
#include "workspace/PathRules.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

namespace nib {

namespace {

// While the session ends, the window closes without questions and writes nothing:
// closing is taken here, before the window's own close handling sees it.
class SessionEndFilter : public QObject {
public:
    SessionEndFilter(QObject* parent, const bool* ending) : QObject(parent), ending_(ending) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (*ending_ && event->type() == QEvent::Close) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    const bool* ending_;
};

// A logout that another program cancels must not leave the window closing silently
// for the rest of the run.
constexpr int kSessionEndGraceMs = 30000;

} // namespace

void TForm1::CreateShellComponents() {
    prefs = new Tprefs(this);

    CoolTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    CoolTrayIcon1->setToolTip(QStringLiteral("Nib"));
    CoolTrayIcon1->setContextMenu(PopupMenu2);
    connect(CoolTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    CoolTrayIcon1DblClick();
                else if (reason == QSystemTrayIcon::Trigger)
                    PopupMenu2->popup(QCursor::pos());
            });

    installEventFilter(new SessionEndFilter(this, &sessionEnding_));
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { WMQueryEndSession(); });
}

void TForm1::WMQueryEndSession() {
    // Agree at once: no question about modified documents, nothing saved; what is unsaved
    // is copied for recovery at the next start.
    sessionEnding_ = true;
    keepRecoveryForSessionEnd();
    QTimer::singleShot(kSessionEndGraceMs, this, [this] { sessionEnding_ = false; });
}

void TForm1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::PaletteChange)
        applyDesktopPalette();
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) focusActivePage();
    if (e->type() != QEvent::WindowStateChange || !isMinimized() || !settings.tray ||
        !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    CoolTrayIcon1->show();
    // Hiding from inside the state change confuses some window managers.
    QTimer::singleShot(0, this, [this] { hide(); });
}

void TForm1::CoolTrayIcon1DblClick() {
    // Coming back skips the start-up work of the next showing.
    restoreMark = !isVisible();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    CoolTrayIcon1->hide();
}

void TForm1::ReceiveHandOff(const QString& name) {
    // A second start without a file only brings the window forward.
    if (!name.isEmpty()) OpenOrActivate(name);
    CoolTrayIcon1DblClick();
}

} // namespace nib
