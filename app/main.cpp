// Program start: hand the first argument to a running instance and end, or create the
// main window and run the event loop. The exit code is 0 in every case.
#include "app/SettingsFile.h"
#include "app/SettingsLocation.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "platform/HandlerGuard.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"
#include "platform/UserLocale.h"

#include <QApplication>
#include <QLockFile>

#include <memory>

namespace {

// The lock of the first start, kept until the process ends; null when this start runs
// on its own (setting off, or no private folder for the lock).
std::unique_ptr<QLockFile> takeInstanceLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(nib::instanceLockPath(folder));
    lock->setStaleLockTime(0); // only a lock whose process has gone is stale
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nib"));
    QApplication::setOrganizationName(QStringLiteral("nib"));
    QApplication::setApplicationVersion(QStringLiteral(NIB_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    nib::installFrenchUserInterface(app);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    std::unique_ptr<QLockFile> lock;
    const QString folder = nib::instanceFolder();
    if (!folder.isEmpty() && nib::readInstanceSetting(nib::ProfileFile(nib::settingsFilePath()))) {
        lock = takeInstanceLock(folder);
        if (!lock) {
            nib::sendHandOff(nib::instanceSocketPath(folder), nib::handOffPath(arguments.value(0)));
            return 0;
        }
    }

    nib::installPrompter(nib::makeQtPrompter());
    nib::TForm1 form(arguments);
    std::unique_ptr<nib::HandOffServer> server;
    if (lock) {
        server = std::make_unique<nib::HandOffServer>(
            [&form](const QString& path) { nib::guarded([&] { form.ReceiveHandOff(path); }); });
        server->listen(nib::instanceSocketPath(folder));
    }
    form.show();
    app.exec();
    return 0;
}
