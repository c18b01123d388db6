/*
 * Builds toolbar icons from SVG resources. On a dark palette it swaps the ink colour for a light
 * one and draws the recoloured SVG at fixed sizes; on a light palette it loads the resource as it
 * is.
 */
#include "app/ThemeIcons.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace nib {

namespace {

constexpr char kInk[] = "#3a3a3a";
constexpr char kLightInk[] = "#e6e6e6";

} // namespace

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QByteArray svgForPalette(QByteArray svg, bool dark) {
    // The match is on the exact ink text, so an ink written any other way, such as in upper case,
    // stays as it is.
    if (dark) svg.replace(kInk, kLightInk);
    return svg;
}

QIcon themedIcon(const QString& name, bool dark) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    if (!dark) return QIcon(path);
    QFile file(path);
    // If the resource cannot be read, the icon is loaded from the path without recolouring.
    if (!file.open(QIODevice::ReadOnly)) return QIcon(path);
    QSvgRenderer renderer(svgForPalette(file.readAll(), true));
    QIcon icon;
    // Drawn at four fixed sizes; render() without a target rectangle stretches the SVG over the
    // whole square pixmap.
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace nib
