#pragma once
// The window's chrome follows the desktop's light or dark palette: the toolbar icons'
// dark ink turns light on a dark palette so that they stay legible.

#include <QByteArray>
#include <QIcon>

class QPalette;

namespace nib {

// Whether the palette draws windows dark (light text on a dark background).
bool isDarkPalette(const QPalette& palette);

// The icon's SVG text with its ink suited to the palette; colours other than the ink
// (blue marks, white paper) stay.
QByteArray svgForPalette(QByteArray svg, bool dark);

// The toolbar icon of that name (":/icons/<name>.svg") for a light or dark palette.
QIcon themedIcon(const QString& name, bool dark);

} // namespace nib
