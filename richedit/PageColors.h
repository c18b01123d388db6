#pragma once
// The page's own colours: text without a colour of its own is drawn in pageTextColor on
// pageBaseColor unless the document or the user's defaults say otherwise. They belong to
// the document, not to the desktop: a dark desktop palette leaves them as they are, so
// what is shown and what is saved never depend on the theme.

#include <QColor>

namespace nib {

inline QColor pageTextColor() {
    return QColor(0, 0, 0);
}
inline QColor pageBaseColor() {
    return QColor(255, 255, 255);
}

} // namespace nib
