/*
 * Cleans what a paste brings in: text and HTML lose control characters, and pictures, whether
 * taken as they are or decoded from a "data:" URL, are scaled until their area is within
 * kPastePicturePixels. fittingSize gives the one target size that both the decoding reader and the
 * final scaling use.
 */
#include "richedit/PasteFilter.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <cmath>

namespace nib {

QString withoutControlCharacters(QString text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        // DEL goes too, along with every code below 0x20 except tab, line feed and carriage
        // return.
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
    });
    return text;
}

namespace {

// The largest "data:" URL read: its picture's bytes, base64 encoded.
constexpr qsizetype kDataUrlChars = qsizetype(64) * 1024 * 1024;

QSize fittingSize(QSize size) {
    const qint64 area = qint64(size.width()) * size.height();
    if (area <= kPastePicturePixels) return size;
    // Scaling both sides by the square root of budget over area scales the area by that ratio:
    // 8192×4096, twice the budget, gives 0.7071 and so 5792×2896 = 16,773,632 pixels. Truncating
    // to int keeps the result at or under the budget, and the floor of 1 keeps a very thin picture
    // from vanishing.
    const double scale = std::sqrt(double(kPastePicturePixels) / double(area));
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

} // namespace

QImage withinPictureBudget(const QImage& picture) {
    const QSize fit = fittingSize(picture.size());
    if (fit == picture.size()) return picture;
    return picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage pastedPicture(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) return {};
    const QString all = url.toString(QUrl::FullyEncoded);
    const qsizetype comma = all.indexOf(QLatin1Char(','));
    // The length is checked on the encoded text, before any decoding allocates.
    if (comma < 0 || all.size() - comma > kDataUrlChars) return {};
    const QByteArray payload = QByteArray::fromPercentEncoding(all.mid(comma + 1).toLatin1());
    QByteArray bytes = all.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                           ? QByteArray::fromBase64(payload)
                           : payload;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Read straight at the budget's size: the full size may never fit in memory.
    const QSize size = reader.size();
    // A reader that cannot tell the size reads at full size. A failed read gives a null image,
    // whose zero area passes withinPictureBudget unchanged.
    if (size.isValid() && fittingSize(size) != size) reader.setScaledSize(fittingSize(size));
    return withinPictureBudget(reader.read());
}

QMimeData* pasteableCopy(const QMimeData& source) {
    auto* copy = new QMimeData;
    // Only these four kinds are carried over; any other format of the source is dropped.
    if (source.hasImage()) copy->setImageData(source.imageData());
    if (source.hasHtml()) copy->setHtml(withoutControlCharacters(source.html()));
    if (source.hasText()) copy->setText(withoutControlCharacters(source.text()));
    if (source.hasUrls()) copy->setUrls(source.urls());
    return copy;
}

} // namespace nib
