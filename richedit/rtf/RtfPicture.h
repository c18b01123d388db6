#pragma once
// Pictures of RTF \pict groups: what they hold, how to draw them, how big they show.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace nib::rtf {

enum class PictureKind { Unknown, Png, Jpeg, Dib, Wmf, Emf, DeviceBitmap, MacPict };

struct Picture {
    PictureKind kind = PictureKind::Unknown;
    QByteArray kindWords; // the control words naming the kind, as read (kept for writing back)
    QByteArray bytes;
    int width = 0;      // \picw: pixels for bitmaps, hundredths of a millimetre for metafiles
    int height = 0;     // \pich
    int goalWidth = 0;  // \picwgoal, twips
    int goalHeight = 0; // \pichgoal, twips
    int scaleX = 100;
    int scaleY = 100;
};

// The picture as an image, or a null image when it holds nothing we can draw.
// Metafiles are drawn from the first bitmap their records carry.
QImage decodePicture(const Picture& picture);

// A DIB (bitmap info header, palette, bits) as an image.
QImage imageFromDib(const QByteArray& dib);

// Displayed size in twips: the goal size scaled, else the natural size (in pixels) of the
// picture, invalid when unknown.
QSize displayTwips(const Picture& picture, QSize natural);

// The picture for display at a size of `shown` pixels: PNG and JPEG pictures are decoded
// at twice that size at most (sharp enough for a zoom or a print, without holding a
// camera's full picture in memory); the file's bytes stay as they are for saving.
// A null image when it holds nothing we can draw.
QImage decodePictureToShow(const Picture& picture, QSize shown);

// The natural size of a PNG or JPEG picture read from its header, else invalid.
QSize encodedSize(const Picture& picture);

// A framed box standing in for a picture that cannot be drawn, and the size it is
// drawn at for a picture of a size in pixels (within 8 and 2000 pixels a side).
QImage placeholderImage(QSize pixels);
QSize placeholderSize(QSize pixels);

} // namespace nib::rtf
