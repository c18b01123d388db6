#pragma once
// Writing a document as an HTML5 page in UTF-8: headings, paragraphs with their alignment
// and indents, nested lists, tables with spanned cells, links, pictures (carried in the
// page) and the character formatting as elements and styles.

#include <QString>

class QTextDocument;

namespace nib::convkit {

QString writeHtml(const QTextDocument& document, const QString& title);

} // namespace nib::convkit
