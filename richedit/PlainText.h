#pragma once
// Plain text files: UTF-8 with "\n" line ends when written; when read, UTF-8 (with or
// without a byte-order mark) or else Windows-1252, with CRLF, CR or LF ending lines.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace nib {

// The text of a plain-text file, with "\n" ending lines.
QString decodeTextFile(QByteArrayView bytes);

QByteArray encodeTextFile(const QString& text);

// The document's characters as plain text: "\n" between paragraphs and for line breaks,
// pictures and objects left out; footnotes (their mark and text) listed after a blank line.
QString documentPlainText(const QTextDocument& doc);

// The text as the editor shows it: documentPlainText with each list paragraph's
// number or bullet before it.
QString documentDisplayText(const QTextDocument& doc);

// The document's text as it is printed for the user outside the editor (nibtool text,
// the viewer's --text): the displayed text in a plain-text file's encoding, with one
// line end at the end.
QByteArray documentTextOutput(const QTextDocument& doc);

// Strips what plain text does not carry from text taken from the document.
QString plainTextOf(QString text);

} // namespace nib
