#pragma once
// A document's pictures as the exports write them: PNG bytes in a data URL, so that the
// exported file stands alone.

#include <QByteArray>
#include <QString>

class QImage;
class QTextDocument;
class QTextImageFormat;

namespace nib::convkit {

// The picture the document holds under the format's name; null when it holds none.
QImage pictureImage(const QTextDocument& document, const QTextImageFormat& picture);
// An image as PNG bytes; empty when it cannot be encoded.
QByteArray pngOf(const QImage& image);

// "data:image/png;base64,...", or empty when the document holds no such picture.
QString pictureDataUrl(const QTextDocument& document, const QTextImageFormat& picture);

} // namespace nib::convkit
