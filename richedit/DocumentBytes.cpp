#include "richedit/DocumentBytes.h"

#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace nib {

void readDocumentBytes(QTextDocument& doc, QByteArrayView data) {
    if (readRtf(data, doc)) return;
    doc.setPlainText(decodeTextFile(data));
}

} // namespace nib
