#pragma once
// Reading a file's bytes the way the editor does: RTF when the content is RTF,
// plain text otherwise.

#include <QByteArrayView>

class QTextDocument;

namespace nib {

void readDocumentBytes(QTextDocument& doc, QByteArrayView data);

} // namespace nib
