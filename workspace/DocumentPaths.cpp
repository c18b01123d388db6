/*
 * Normalizes paths to an absolute, cleaned form and compares them, first as text, then through
 * canonical paths, which resolve links but come out empty for files that do not exist.
 */
#include "workspace/DocumentPaths.h"

#include <QDir>
#include <QFileInfo>

namespace nib {

QString documentPath(const QString& path) {
    if (path.isEmpty()) return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool sameDocument(const QString& a, const QString& b) {
    const QString left = documentPath(a);
    const QString right = documentPath(b);
    // Two empty paths are never the same document.
    if (left == right) return !left.isEmpty();
    const QString canonicalLeft = QFileInfo(left).canonicalFilePath();
    return !canonicalLeft.isEmpty() && canonicalLeft == QFileInfo(right).canonicalFilePath();
}

} // namespace nib
