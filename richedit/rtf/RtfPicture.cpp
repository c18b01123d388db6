/*
 * Turns the bytes of an RTF picture into a QImage and works out the size it is shown at. PNG and
 * JPEG go to Qt's own readers, and a DIB gets a BMP file header put in front of it. Metafiles are
 * walked record by record until the first embedded DIB that decodes. displayTwips derives the
 * shown size from the goal size, the decoded or header size, or \picw and \pich, then applies the
 * scale. The placeholder functions give the framed box drawn when nothing decodes.
 */
#include "richedit/rtf/RtfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace nib::rtf {

namespace {

// Little-endian read that yields 0 for any span outside the array, so record walks past the end
// fail their size checks rather than read out of bounds. The top byte is widened before its shift
// so that it never shifts into the sign bit of an int.
std::uint32_t u32(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Bitmaps drawn from metafile records: the first DIB of a record that carries one.
QImage imageFromWmf(const QByteArray& data) {
    qsizetype pos = 0;
    // The 22-byte placeable header comes before the standard header. The standard header gives its
    // own length in 16-bit words at offset 2, and a length below 9 is taken as not a metafile.
    if (u32(data, 0) == 0x9AC6CDD7u) pos = 22; // placeable header
    const std::uint16_t headerWords = u16(data, pos + 2);
    if (headerWords < 9) return {};
    pos += headerWords * 2;
    while (pos + 6 <= data.size()) {
        const std::uint32_t words = u32(data, pos);
        const std::uint16_t function = u16(data, pos + 4);
        // Each record starts with its length in 16-bit words and then its function. A record
        // shorter than 3 words, or longer than what remains, stops the walk.
        if (words < 3 || words > static_cast<std::uint32_t>((data.size() - pos) / 2)) break;
        qsizetype dibAt = -1;
        switch (function) {
        case 0x0B41:
            dibAt = 26;
            break; // DIBSTRETCHBLT
        case 0x0F43:
            dibAt = 28;
            break; // STRETCHDIB
        case 0x0940:
            dibAt = 22;
            break; // DIBBITBLT
        case 0x0D33:
            dibAt = 24;
            break; // SETDIBTODEV
        default:
            break;
        }
        // Example: words 40 gives 80 bytes, and a DIBBITBLT record then hands data.mid(pos + 22,
        // 58) to imageFromDib. A DIB that fails to decode lets the walk go on to the next record.
        const qsizetype size = static_cast<qsizetype>(words) * 2;
        if (dibAt > 0 && dibAt < size) {
            QImage image = imageFromDib(data.mid(pos + dibAt, size - dibAt));
            if (!image.isNull()) return image;
        }
        // A record of function 0 ends the records.
        if (function == 0) break;
        pos += size;
    }
    return {};
}

QImage imageFromEmf(const QByteArray& data) {
    qsizetype pos = 0;
    while (pos + 8 <= data.size()) {
        const std::uint32_t type = u32(data, pos);
        const std::uint32_t size = u32(data, pos + 4);
        // EMF records give their type and then their length in bytes, which also carries the walk
        // to the next record.
        if (size < 8 || size > static_cast<std::uint32_t>(data.size() - pos)) break;
        qsizetype bmiField = -1;
        if (type == 81) // STRETCHDIBITS
            bmiField = 48;
        else if (type == 76 || type == 77) // BITBLT, STRETCHBLT
            bmiField = 84;
        // The four fields hold the offset and size of the bitmap info, then the offset and size of
        // the bits, all relative to the record's start. Joined together they form a packed DIB.
        // The sums are made in 64 bits so that huge offsets cannot wrap past the record size
        // check.
        if (bmiField > 0 && bmiField + 16 <= static_cast<qsizetype>(size)) {
            const std::uint32_t offBmi = u32(data, pos + bmiField);
            const std::uint32_t cbBmi = u32(data, pos + bmiField + 4);
            const std::uint32_t offBits = u32(data, pos + bmiField + 8);
            const std::uint32_t cbBits = u32(data, pos + bmiField + 12);
            if (cbBmi > 0 && offBmi + static_cast<std::uint64_t>(cbBmi) <= size &&
                offBits + static_cast<std::uint64_t>(cbBits) <= size) {
                QImage image =
                    imageFromDib(data.mid(pos + offBmi, cbBmi) + data.mid(pos + offBits, cbBits));
                if (!image.isNull()) return image;
            }
        }
        if (type == 14) // EOF
            break;
        pos += size;
    }
    return {};
}

} // namespace

// Works out where the pixel bits start, so the BMP file header that Qt's BMP reader needs can be
// built. The colour table follows the header, with 4-byte entries after a 40-byte or larger header
// and 3-byte entries after the 12-byte core header.
QImage imageFromDib(const QByteArray& dib) {
    const std::uint32_t headerSize = u32(dib, 0);
    if (headerSize < 12 || headerSize > static_cast<std::uint32_t>(dib.size())) return {};
    std::uint32_t colours = 0;
    std::uint32_t masks = 0;
    if (headerSize >= 40) {
        const std::uint16_t bits = u16(dib, 14);
        const std::uint32_t compression = u32(dib, 16);
        colours = u32(dib, 32);
        // A zero colour count means a full palette for depths up to 8 bits. Example: 8 bits and a
        // 40-byte header gives 256 entries, 1024 bytes, so the bits start at 14 + 40 + 1024 =
        // 1078.
        if (colours == 0 && bits <= 8) colours = 1u << bits;
        if (colours > 256) return {};
        // Bit-field compression with a plain 40-byte header puts three 4-byte masks between the
        // header and the palette.
        if (compression == 3 && headerSize == 40) masks = 12;
        colours *= 4;
    } else {
        const std::uint16_t bits = u16(dib, 10);
        colours = bits <= 8 ? (1u << bits) * 3 : 0;
    }
    QByteArray bmp("BM");
    put32(bmp, static_cast<std::uint32_t>(14 + dib.size()));
    put32(bmp, 0);
    put32(bmp, 14 + headerSize + masks + colours);
    bmp.append(dib);
    QImage image;
    image.loadFromData(bmp, "BMP");
    return image;
}

// Kinds without a decoder here (device bitmaps, Mac pictures, unknown) give a null image.
QImage decodePicture(const Picture& picture) {
    QImage image;
    switch (picture.kind) {
    case PictureKind::Png:
        image.loadFromData(picture.bytes, "PNG");
        break;
    case PictureKind::Jpeg:
        image.loadFromData(picture.bytes, "JPEG");
        break;
    case PictureKind::Dib:
        image = imageFromDib(picture.bytes);
        break;
    case PictureKind::Wmf:
        image = imageFromWmf(picture.bytes);
        break;
    case PictureKind::Emf:
        image = imageFromEmf(picture.bytes);
        break;
    default:
        break;
    }
    return image;
}

namespace {

const char* encodedFormat(const Picture& picture) {
    return picture.kind == PictureKind::Png    ? "PNG"
           : picture.kind == PictureKind::Jpeg ? "JPEG"
                                               : nullptr;
}

} // namespace

QSize encodedSize(const Picture& picture) {
    const char* format = encodedFormat(picture);
    if (!format) return {};
    // QBuffer wants a non-const array, but the buffer is only opened for reading, so the picture's
    // bytes are not written.
    QBuffer buffer(const_cast<QByteArray*>(&picture.bytes));
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

QImage decodePictureToShow(const Picture& picture, QSize shown) {
    const char* format = encodedFormat(picture);
    if (!format) return decodePicture(picture);
    QBuffer buffer(const_cast<QByteArray*>(&picture.bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize natural = reader.size();
    // Example: a 4000x3000 picture shown at 500x400 is limited to 1000x800, so it is read at
    // 1000x750. expandedTo keeps a very thin picture from scaling to a zero side. An empty shown
    // size leaves the picture at its natural size.
    const QSize most = shown * 2;
    if (natural.isValid() && most.isValid() && !most.isEmpty() &&
        (natural.width() > most.width() || natural.height() > most.height()))
        reader.setScaledSize(natural.scaled(most, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QSize displayTwips(const Picture& picture, QSize natural) {
    int w = picture.goalWidth;
    int h = picture.goalHeight;
    // The goal size is used only when both sides are given. Otherwise a passed natural size saves
    // a decode, and a bitmap whose size is still unknown falls through to \picw times 15.
    if (w <= 0 || h <= 0) {
        const QImage image = natural.isValid() ? QImage() : decodePicture(picture);
        if (!natural.isValid() && !image.isNull()) natural = image.size();
        if (natural.isValid() &&
            (picture.kind == PictureKind::Png || picture.kind == PictureKind::Jpeg ||
             picture.kind == PictureKind::Dib)) {
            w = natural.width() * 15; // pixels at 96 per inch
            h = natural.height() * 15;
        } else if (picture.kind == PictureKind::Wmf || picture.kind == PictureKind::Emf) {
            // \picw of a metafile is in hundredths of a millimetre: 2540 gives 1440 twips, one
            // inch.
            w = static_cast<int>(picture.width * 1440LL / 2540);
            h = static_cast<int>(picture.height * 1440LL / 2540);
        } else {
            w = picture.width * 15;
            h = picture.height * 15;
        }
    }
    // The percentage is held within 1 to 1000 and the result within 15 twips and 22 inches (31680
    // twips). Example: 1440 twips at 50 percent gives 720.
    const auto scale = [](int v, int percent) {
        const long long scaled = static_cast<long long>(v) * std::clamp(percent, 1, 1000) / 100;
        return static_cast<int>(std::clamp<long long>(scaled, 15, 1440LL * 22));
    };
    return {scale(w, picture.scaleX), scale(h, picture.scaleY)};
}

QSize placeholderSize(QSize pixels) {
    return {std::clamp(pixels.width(), 8, 2000), std::clamp(pixels.height(), 8, 2000)};
}

QImage placeholderImage(QSize pixels) {
    const QSize size = placeholderSize(pixels);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::gray, 1));
    // The frame and the diagonals end one pixel short of the size, so they lie inside the image.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    p.drawLine(0, 0, size.width() - 1, size.height() - 1);
    p.drawLine(0, size.height() - 1, size.width() - 1, 0);
    return image;
}

} // namespace nib::rtf
