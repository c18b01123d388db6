#pragma once
// Writing a document as a Word (Office Open XML) package: paragraphs with alignment,
// indents and heading styles, runs with their character formatting, lists, tables,
// pictures and links.

#include <QByteArray>

class QTextDocument;

namespace nib::convkit {

QByteArray writeDocx(const QTextDocument& document);

} // namespace nib::convkit
