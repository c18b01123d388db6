#pragma once
// Reading a Word (Office Open XML) document package into a document: paragraphs with their
// alignment, indents and heading levels, runs with their character formatting (weight,
// slant, underline, strike-out, position, font, size, colours), lists, tables with merged
// cells, pictures and links. Bounded against damaged and hostile packages: members are
// checked and expand no further than a fixed budget, nesting is cut past a sane depth.

#include <QByteArray>

class QTextDocument;

namespace nib::convkit {

// Whether the package says it holds a Word text document (or its template).
bool isDocxPackage(const QByteArray& package);

// Replaces the document's content; false when the package or its XML is damaged.
bool readDocx(const QByteArray& package, QTextDocument& document);

} // namespace nib::convkit
