#pragma once
// Pictures in documents: "Insérer objet" offers a picture file and puts it at the caret
// as an image resource of the document, which is what the RTF writer saves.

#include <QImage>
#include <QString>

namespace nib {

class TRichEdit98;

// The open dialog's filter for pictures.
QString pictureFilter();

// Reads a PNG, JPEG, BMP, GIF or SVG file; a file that is not a readable picture raises
// the error box's message.
QImage loadPicture(const QString& path);

// Replaces the selection with the picture (one undo step). A picture wider than the
// page is shown scaled down to the page's width; the resource keeps every pixel.
void insertPicture(TRichEdit98& editor, const QImage& picture);

} // namespace nib
