#include "editing/Pictures.h"

#include "platform/Errors.h"
#include "richedit/TRichEdit98.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

namespace nib {

namespace {

// An SVG is drawn once at its own size (bounded, so a huge canvas cannot exhaust memory).
QImage renderSvg(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) size = QSize(256, 256);
    size = size.boundedTo(QSize(4096, 4096));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage readRaster(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

QUrl unusedImageName(const QTextDocument& document) {
    for (int n = 1;; ++n) {
        const QUrl url(QStringLiteral("nib-picture:%1").arg(n));
        if (!document.resource(QTextDocument::ImageResource, url).isValid()) return url;
    }
}

} // namespace

QString pictureFilter() {
    return QStringLiteral("Images (PNG, JPEG, BMP, GIF, SVG)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;"
                          "*.svg|Tous les fichiers|*.*");
}

QImage loadPicture(const QString& path) {
    const bool svg =
        QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const QImage image = svg ? renderSvg(path) : readRaster(path);
    if (image.isNull())
        throw NibError(QStringLiteral("Impossible d'insérer l'image\r\n%1\r\n"
                                      "Le fichier est illisible ou n'est pas une image.")
                           .arg(QFileInfo(path).fileName()));
    return image;
}

void insertPicture(TRichEdit98& editor, const QImage& picture) {
    QTextDocument* document = editor.document();
    const QUrl name = unusedImageName(*document);
    document->addResource(QTextDocument::ImageResource, name, picture);

    QTextImageFormat format;
    format.setName(name.toString());
    double width = picture.width();
    double height = picture.height();
    const double page =
        document->textWidth() > 0 ? document->textWidth() - 2 * document->documentMargin() : 0;
    if (page > 0 && width > page) {
        height = height * page / width;
        width = page;
    }
    format.setWidth(width);
    format.setHeight(height);

    QTextCursor cursor = editor.textCursor();
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
}

} // namespace nib
