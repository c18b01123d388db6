// Streaming the editor's content in and out, as RTF or plain text.
#include "richedit/TRichEdit98.h"

#include "richedit/DocumentBytes.h"
#include "richedit/EditorDocument.h"
#include "richedit/PartCopy.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace nib {

namespace {

// RTF is parsed with progress reports; any other format is decoded as a text file and replaces all
// of the document's text, without progress.
void readInto(QTextDocument& doc, const QByteArray& data, StreamFormat format,
              const ReadProgress& progress = {}) {
    if (format == StreamFormat::Rtf)
        readDocumentBytes(doc, data, progress);
    else
        doc.setPlainText(decodeTextFile(data));
}

} // namespace

// Text output encodes the plain text of the selection or of the whole document; every other format
// is written as RTF.
QByteArray TRichEdit98::streamOut(StreamFormat format, bool selectionOnly) const {
    if (format == StreamFormat::Text)
        return encodeTextFile(selectionOnly ? plainTextOf(selText())
                                            : documentPlainText(*document()));
    return selectionOnly ? rtfOf(textCursor()) : writeRtf(*document());
}

// The selection's part is made a document of its own before it is written.
QByteArray TRichEdit98::rtfOf(const QTextCursor& selection) const {
    return writeRtf(*documentOfPart(selection));
}

void TRichEdit98::streamIn(const QByteArray& data, const ReadProgress& progress) {
    readInto(*document(), data, StreamFormat::Rtf, progress);
    // After a whole-document read the caret goes to the start and every cached line is
    // invalidated.
    QTextCursor start(document());
    setTextCursor(start);
    lines_->invalidateAll();
}

void TRichEdit98::streamIn(const QByteArray& data, StreamFormat format, bool selectionOnly) {
    if (!selectionOnly) {
        // Whole-document RTF goes through the overload above, which does the same caret reset.
        if (format == StreamFormat::Rtf) return streamIn(data, ReadProgress());
        readInto(*document(), data, format);
        QTextCursor start(document());
        setTextCursor(start);
        lines_->invalidateAll();
        return;
    }
    // A selection is read into a separate document with the editor's default font, so unformatted
    // text takes that font; its pictures are copied for the editor's document before it is
    // inserted at the caret.
    EditorDocument part;
    part.setDefaultFont(document()->defaultFont());
    readInto(part, data, format);
    copyPictures(part, part, *document());
    insertAtCaret(part);
}

QByteArray TRichEdit98::outputContent() const {
    return streamOut(outputFormat_);
}

} // namespace nib
