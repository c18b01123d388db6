#include "app/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace nib {

namespace {
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

void setSettingsFilePath(const QString& path) { overridePath() = path; }

QString settingsFilePath() {
    static const QString fileName = QStringLiteral("nib.ini");
    if (!overridePath().isEmpty())
        return overridePath();
    if (const QString fromEnvironment = qEnvironmentVariable("NIB_SETTINGS");
        !fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return QDir(programFolder).filePath(fileName);

    // An installed program: its folder belongs to the system.
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/nib");
    QDir().mkpath(config);
    return QDir(config).filePath(fileName);
}

} // namespace nib
