#pragma once
// Reading an OpenDocument Text package into a document: paragraphs and headings, lists,
// links, tabs and line breaks, with the character formatting (weight, slant, underline,
// strike-out, position, font, size, colours) and alignment of their styles. Tables, frames,
// notes and comments are left out; the text of fields and sections is kept.

#include <QByteArray>

class QTextDocument;

namespace nib::convkit {

// Whether the package says it is a text document (or its template).
bool isOdtPackage(const QByteArray& package);

// Replaces the document's content; false when the package or its XML is damaged.
bool readOdt(const QByteArray& package, QTextDocument& document);

} // namespace nib::convkit
