#pragma once
// What a paste may bring in. Control characters other than tab and line ends (a NUL from
// a browser, for one) would make the document's files unreadable elsewhere: they never
// enter the document.

#include <QString>

class QMimeData;

namespace nib {

// The text without control characters, tab, line feed and carriage return excepted.
QString withoutControlCharacters(QString text);

// The clipboard's content as a paste may take it: its text and HTML cleaned as above,
// its picture as it is. The caller owns the result.
QMimeData* pasteableCopy(const QMimeData& source);

} // namespace nib
