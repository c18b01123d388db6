/*
 * Reads RTF when readRtf accepts the bytes; otherwise the same bytes are decoded as plain text,
 * with no progress reports.
 */
#include "richedit/DocumentBytes.h"

#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace nib {

void readDocumentBytes(QTextDocument& doc, QByteArrayView data, const ReadProgress& progress) {
    if (readRtf(data, doc, progress)) return;
    doc.setPlainText(decodeTextFile(data));
}

} // namespace nib
