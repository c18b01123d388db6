/*
 * Works out the path of the settings file. An explicit override wins, then the NIB_SETTINGS
 * variable, then the program folder when it is writable, else a nib folder in the generic
 * configuration location. Only that last computed path gets its folder created.
 */
#include "app/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace nib {

namespace {
// A function-local static exists on first use, whatever the static initialisation order.
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

void setSettingsFilePath(const QString& path) {
    overridePath() = path;
}

QString settingsFileIn(const QString& programFolder, bool programFolderWritable,
                       const QString& userConfigFolder) {
    static const QString fileName = QStringLiteral("nib.ini");
    // An empty program folder always falls through to the user folder.
    if (!programFolder.isEmpty() && programFolderWritable)
        return QDir(programFolder).filePath(fileName);
    // An installed program: its folder belongs to the system.
    return QDir(userConfigFolder).filePath(QStringLiteral("nib/") + fileName);
}

QString settingsFilePath() {
    // Override and environment paths are returned as given; no folder is created for them.
    if (!overridePath().isEmpty()) return overridePath();
    if (const QString fromEnvironment = qEnvironmentVariable("NIB_SETTINGS");
        !fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString path =
        settingsFileIn(programFolder, QFileInfo(programFolder).isWritable(),
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // The profile functions make the file on the first write, not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace nib
