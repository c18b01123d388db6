#pragma once
// Where "nib.ini" lives: beside the executable when that folder can be written, else in
// the user's configuration folder ($XDG_CONFIG_HOME/nib). The environment variable
// NIB_SETTINGS, or setSettingsFilePath(), points it elsewhere (tests, portable setups).

#include <QString>

namespace nib {

QString settingsFilePath();
// An empty path returns to the normal rule.
void setSettingsFilePath(const QString& path);

// The rule itself, given the facts it depends on.
QString settingsFileIn(const QString& programFolder, bool programFolderWritable,
                       const QString& userConfigFolder);

} // namespace nib
