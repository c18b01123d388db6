#pragma once
// Moving a document's content between file bytes and a document editor.

#include "formats/DocumentCodec.h"
#include "richedit/rtf/Rtf.h"

namespace nib {

class TRichEdit98;

// Replaces the editor's content: RTF shown formatted, anything else as plain text.
// progress hears how far the reading has gone.
void loadDocumentInto(TRichEdit98& editor, const QByteArray& bytes,
                      const ReadProgress& progress = {});
// The same at the selection: the content replaces the selected text.
void insertDocumentInto(TRichEdit98& editor, const QByteArray& bytes);

// The editor's document for the writers; it stays the editor's, read at write time.
DocumentSource sourceOf(const TRichEdit98& editor);

} // namespace nib
