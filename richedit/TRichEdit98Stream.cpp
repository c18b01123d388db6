// Streaming the editor's content in and out, as RTF or plain text.
#include "richedit/TRichEdit98.h"

#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace nib {

namespace {

void copyImages(const QTextFrame* frame, const QTextDocument& from, QTextDocument& to) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            copyImages(child, from, to);
            continue;
        }
        for (auto f = it.currentBlock().begin(); !f.atEnd(); ++f) {
            const QTextCharFormat format = f.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant image = from.resource(QTextDocument::ImageResource, name);
            if (image.isValid()) to.addResource(QTextDocument::ImageResource, name, image);
        }
    }
}

void readInto(QTextDocument& doc, const QByteArray& data, StreamFormat format,
              const ReadProgress& progress = {}) {
    if (format == StreamFormat::Rtf)
        readDocumentBytes(doc, data, progress);
    else
        doc.setPlainText(decodeTextFile(data));
}

} // namespace

QByteArray TRichEdit98::streamOut(StreamFormat format, bool selectionOnly) const {
    if (format == StreamFormat::Text)
        return encodeTextFile(selectionOnly ? plainTextOf(selText())
                                            : documentPlainText(*document()));
    if (!selectionOnly) return writeRtf(*document());
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    QTextCursor(&part).insertFragment(textCursor().selection());
    copyImages(part.rootFrame(), *document(), part);
    return writeRtf(part);
}

void TRichEdit98::streamIn(const QByteArray& data, const ReadProgress& progress) {
    readInto(*document(), data, StreamFormat::Rtf, progress);
    QTextCursor start(document());
    setTextCursor(start);
    lines_->invalidateAll();
}

void TRichEdit98::streamIn(const QByteArray& data, StreamFormat format, bool selectionOnly) {
    if (!selectionOnly) {
        if (format == StreamFormat::Rtf) return streamIn(data, ReadProgress());
        readInto(*document(), data, format);
        QTextCursor start(document());
        setTextCursor(start);
        lines_->invalidateAll();
        return;
    }
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    readInto(part, data, format);
    copyImages(part.rootFrame(), part, *document());
    QTextCursor c = textCursor();
    c.insertFragment(QTextDocumentFragment(&part));
    setTextCursor(c);
}

QByteArray TRichEdit98::outputContent() const {
    return streamOut(outputFormat_);
}

} // namespace nib
