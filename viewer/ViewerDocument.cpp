/*
 * Reads the whole executable file, locates the compressed document stored in it with
 * compressedDocumentOf, and inflates it. A file that cannot be opened, carries no document, or
 * fails to inflate gives nullopt instead of an error.
 */
#include "viewer/ViewerDocument.h"

#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"

#include <QFile>

#include <exception>

namespace nib {

std::optional<QByteArray> carriedDocument(const QString& executablePath) {
    QFile self(executablePath);
    if (!self.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = self.readAll();
    const std::optional<QByteArrayView> compressed = compressedDocumentOf(bytes);
    if (!compressed) return std::nullopt;
    try {
        return InflateStream(*compressed);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace nib
