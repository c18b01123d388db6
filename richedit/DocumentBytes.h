#pragma once
// Reading a file's bytes the way the editor does: RTF when the content is RTF,
// plain text otherwise.

#include "richedit/rtf/Rtf.h"

#include <QByteArrayView>

class QTextDocument;

namespace nib {

// progress hears how far the reading of RTF has gone.
void readDocumentBytes(QTextDocument& doc, QByteArrayView data, const ReadProgress& progress = {});

} // namespace nib
