#pragma once
// A document's pictures as the exports write them: PNG bytes in a data URL, so that the
// exported file stands alone.

#include <QString>

class QTextDocument;
class QTextImageFormat;

namespace nib::convkit {

// "data:image/png;base64,...", or empty when the document holds no such picture.
QString pictureDataUrl(const QTextDocument& document, const QTextImageFormat& picture);

} // namespace nib::convkit
