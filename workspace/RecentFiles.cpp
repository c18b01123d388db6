/*
 * Moves a path to the head of the recent list, first removing at most one earlier entry that
 * sameDocument matches, then cuts the list to kMaxRecentFiles.
 */
#include "workspace/RecentFiles.h"

#include "workspace/DocumentPaths.h"

namespace nib {

QStringList AddRecentFile(QStringList list, const QString& path) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (sameDocument(list[i], path)) {
            list.removeAt(i);
            break;
        }
    }
    list.prepend(path);
    if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
    return list;
}

} // namespace nib
