#pragma once
// What a paste may bring in. Control characters other than tab and line ends (a NUL from
// a browser, for one) would make the document's files unreadable elsewhere: they never
// enter the document.

#include <QImage>
#include <QString>

class QMimeData;
class QUrl;

namespace nib {

// The text without control characters, tab, line feed and carriage return excepted.
QString withoutControlCharacters(QString text);

// The clipboard's content as a paste may take it: its text and HTML cleaned as above,
// its picture as it is. The caller owns the result.
QMimeData* pasteableCopy(const QMimeData& source);

// Pictures a paste brings hold at most this many pixels: a larger one is scaled down,
// keeping its proportions, so that a huge picture cannot take the memory.
inline constexpr qint64 kPastePicturePixels = qint64(16) * 1024 * 1024;
QImage withinPictureBudget(const QImage& picture);

// The picture a pasted page names: only one carried in the page itself ("data:" URL,
// within the budget). Nothing is fetched from the network or read from files.
QImage pastedPicture(const QUrl& url);

} // namespace nib
