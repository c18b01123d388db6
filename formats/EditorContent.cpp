#include "formats/EditorContent.h"

#include "richedit/TRichEdit98.h"

#include <QTextCursor>

namespace nib {

// The editor reads the rich-text form and takes bytes that are not RTF as plain text.
// One edit for the whole reading: layout and link highlighting then run once over the
// document, not after every piece the reader inserts (a large file opens several times
// faster).
void loadDocumentInto(TRichEdit98& editor, const QByteArray& bytes, const ReadProgress& progress) {
    QTextCursor wholeReading(editor.document());
    wholeReading.beginEditBlock();
    editor.streamIn(bytes, progress);
    wholeReading.endEditBlock();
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
