#pragma once
// Writing a document editor's content to a file in one of the forms.

#include "formats/DocumentForm.h"

#include <QString>

#include <string>

namespace nib {

class TRichEdit98;

// Writes editor's document to path in form, through a temporary file and an atomic
// rename. A protected document asks its password first.
// Returns false when that question was cancelled (nothing written); raises NibError
// when the file cannot be written.
// keyUsed, when given, receives a protected document's key.
bool writeDocument(const TRichEdit98& editor, const QString& path, DocumentForm form,
                   std::string* keyUsed = nullptr);

} // namespace nib
