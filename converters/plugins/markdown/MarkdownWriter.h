#pragma once
// Writing a document as Markdown that reads back with the same text: paragraphs, headings,
// nested bullet and numbered lists, bold, italic, underline (_x_), strike-out, links and line
// breaks. Lines are never wrapped, and characters Markdown would take as markup are escaped.

#include <QString>

class QTextDocument;

namespace nib::convkit {

QString writeMarkdown(const QTextDocument& document);

} // namespace nib::convkit
