/*
 * Loads a picture file into a QImage: SVG files are rendered with QSvgRenderer and other formats
 * are read with QImageReader. Any failure becomes a NibError naming the file. insertPicture hands
 * the loaded image to the editor as it is.
 */
#include "editing/Pictures.h"

#include "platform/Errors.h"
#include "richedit/TRichEdit98.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace nib {

namespace {

// An SVG is drawn once at its own size (bounded, so a huge canvas cannot exhaust memory).
QImage renderSvg(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    // An SVG with no size of its own is drawn at 256×256. Each side is then capped at 4096 on its
    // own, so the aspect can change: 8000×1000 becomes 4096×1000.
    if (size.isEmpty()) size = QSize(256, 256);
    size = size.boundedTo(QSize(4096, 4096));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps areas the SVG does not paint clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage readRaster(const QString& path) {
    QImageReader reader(path);
    // Applies the file's orientation metadata, such as an EXIF rotation, while reading.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

QString pictureFilter() {
    // Pairs of label and patterns are separated by '|', and patterns within a pair by ';'.
    return QStringLiteral("Images (PNG, JPEG, BMP, GIF, SVG)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;"
                          "*.svg|Tous les fichiers|*.*");
}

QImage loadPicture(const QString& path) {
    // The type is chosen by extension only, without regard to case: "a.SVG" is rendered as SVG,
    // while an SVG file named ".png" goes to the raster reader.
    const bool svg =
        QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const QImage image = svg ? renderSvg(path) : readRaster(path);
    // An invalid SVG and an unreadable raster file both arrive here as a null image.
    if (image.isNull())
        throw NibError(QStringLiteral("Impossible d'insérer l'image\r\n%1\r\n"
                                      "Le fichier est illisible ou n'est pas une image.")
                           .arg(QFileInfo(path).fileName()));
    return image;
}

void insertPicture(TRichEdit98& editor, const QImage& picture) {
    editor.insertPicture(picture);
}

} // namespace nib
