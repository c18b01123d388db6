// Streaming the editor's content in and out.
#include "richedit/TRichEdit98.h"

#include <QTextCursor>
#include <QTextDocumentFragment>

namespace nib {

// Until the RTF reader and writer exist, rich content travels as HTML.
QByteArray TRichEdit98::streamOut(StreamFormat format, bool selectionOnly) const {
    if (format == StreamFormat::Text)
        return (selectionOnly ? selText() : text()).toUtf8();
    if (selectionOnly)
        return textCursor().selection().toHtml().toUtf8();
    return toHtml().toUtf8();
}

void TRichEdit98::streamIn(const QByteArray& data, StreamFormat format, bool selectionOnly) {
    const QString content = QString::fromUtf8(data);
    if (selectionOnly) {
        QTextCursor c = textCursor();
        if (format == StreamFormat::Text)
            c.insertText(content);
        else
            c.insertHtml(content);
        setTextCursor(c);
        return;
    }
    if (format == StreamFormat::Text)
        setPlainText(content);
    else
        setHtml(content);
}

} // namespace nib
