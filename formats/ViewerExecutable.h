#pragma once
// Self-contained viewer executables: the viewer program, the document's RTF as one zlib
// stream, then the two sizes (program, document) as unsigned 32-bit little-endian.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace nib {

// The viewer program carried by the editor; NibError("Ressource MYRSC non trouvée")
// when the program was built without it.
QByteArray viewerStub();

QByteArray buildViewerExecutable(QByteArrayView stub, QByteArrayView rtf);

// The compressed document of a viewer executable, found from its trailer; nullopt when
// the trailer does not describe the file.
std::optional<QByteArrayView> compressedDocumentOf(QByteArrayView executable);

} // namespace nib
