/*
 * Turns a picture of a document into PNG bytes or a base64 data URL: pictureImage fetches the
 * picture's resource, pngOf encodes it, and pictureDataUrl combines the two. An empty result
 * stands for a picture that is missing or cannot be encoded.
 */
#include "converters/plugins/common/DocumentPictures.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>

namespace nib::convkit {

QImage pictureImage(const QTextDocument& document, const QTextImageFormat& picture) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(picture.name()));
    QImage image = resource.value<QImage>();
    // The resource may hold encoded bytes instead of a QImage; those are decoded here, and a null
    // image remains when neither works.
    if (image.isNull()) image = QImage::fromData(resource.toByteArray());
    return image;
}

QByteArray pngOf(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed PNG encoding gives an empty array, the same as a null image.
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

QString pictureDataUrl(const QTextDocument& document, const QTextImageFormat& picture) {
    const QByteArray png = pngOf(pictureImage(document, picture));
    if (png.isEmpty()) return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace nib::convkit
