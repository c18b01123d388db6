#pragma once
// From a document to the bytes of its file in each form, and back to the bytes the
// editor reads (RTF, or plain text which it takes as such).

#include "formats/DocumentForm.h"

#include <QByteArray>
#include <functional>

namespace nib {

// A document as the writers take it: its RTF, and its plain text as a file holds it.
// Each form asks only for what it stores.
struct DocumentSource {
    std::function<QByteArray()> rtf;
    std::function<QByteArray()> plainText;
};

// The bytes of a ".txt", ".rtf", ".rtc" or viewer-executable file (not ".nib", whose
// container and password belong to the caller).
QByteArray encodeDocument(DocumentForm form, const DocumentSource& source);

// The bytes to give to the editor for a file read in the given form (not ".nib").
QByteArray decodeDocument(DocumentForm form, const QByteArray& fileBytes);

} // namespace nib
