#pragma once
// A readable summary of a document's structure and formatting, for comparing two
// readings of the same content: paragraphs with their table place, list and alignment,
// and runs with their effective character attributes, links and pictures.

#include <QString>

class QTextDocument;

namespace nib::test {

QString documentSignature(const QTextDocument& doc);

// The fraction of the expected words found in order in the actual text (0..1).
double wordsInOrder(const QString& expected, const QString& actual);

} // namespace nib::test
