#pragma once
// The recent-files list: full paths, most recent first.

#include <QStringList>

namespace nib {

inline constexpr int kMaxRecentFiles = 14;

// The list after opening or saving path: path at the head, its earlier entry removed,
// and the list cut to kMaxRecentFiles (a longer list from a hand-edited settings file
// is cut at once).
QStringList AddRecentFile(QStringList list, const QString& path);

} // namespace nib
