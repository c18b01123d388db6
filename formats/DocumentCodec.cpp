/*
 * Maps each document form to its file bytes through the DocumentSource callbacks, calling only the
 * one that form stores, and maps read bytes back, inflating only the compressed RTF form.
 */
#include "formats/DocumentCodec.h"

#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"

#include <stdexcept>

namespace nib {

QByteArray encodeDocument(DocumentForm form, const DocumentSource& source) {
    switch (form) {
    case DocumentForm::PlainText:
        return source.plainText();
    case DocumentForm::Rtf:
        return source.rtf();
    case DocumentForm::Rtc:
        return DeflateStream(source.rtf());
    case DocumentForm::Exe: {
        const QByteArray stub = viewerStub(); // before the work: a missing stub writes nothing
        return buildViewerExecutable(stub, source.rtf());
    }
    case DocumentForm::Nib:
        break;
    }
    // Nib, and any value outside the enum, reaches this throw.
    throw std::logic_error("protected documents are written through their container");
}

QByteArray decodeDocument(DocumentForm form, const QByteArray& fileBytes) {
    if (form == DocumentForm::Rtc) return InflateStream(fileBytes);
    return fileBytes;
}

} // namespace nib
