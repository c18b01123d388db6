#include "formats/EditorContent.h"

#include "richedit/TRichEdit98.h"

namespace nib {

// The editor reads the rich-text form and takes bytes that are not RTF as plain text.
void loadDocumentInto(TRichEdit98& editor, const QByteArray& bytes) {
    editor.streamIn(bytes, StreamFormat::Rtf);
}

void insertDocumentInto(TRichEdit98& editor, const QByteArray& bytes) {
    editor.streamIn(bytes, StreamFormat::Rtf, true);
}

DocumentSource sourceOf(const TRichEdit98& editor) {
    const TRichEdit98* e = &editor;
    return {[e] { return e->streamOut(StreamFormat::Rtf); },
            [e] { return e->streamOut(StreamFormat::Text); }};
}

} // namespace nib
