/*
 * Extracts the lower-cased extension of a path's file name from its last dot.
 */
#include "workspace/PathRules.h"

namespace nib {

QString extensionOf(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder, so "/a.b/file" gives an empty extension.
    if (dot < 0 || dot < slash) return {};
    return path.mid(dot).toLower();
}

} // namespace nib
