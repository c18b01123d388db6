#pragma once
// RTF says nothing of headings: a document that comes back from RTF has lost its heading
// levels. The exports that can name headings find them again where the formatting shows
// them: a short paragraph, bold throughout, in a size clearly above the text's. The larger
// the size, the higher the level.

class QTextDocument;

namespace nib::convkit {

// Sets the heading level of such paragraphs that have none.
void markInferredHeadings(QTextDocument& document);

} // namespace nib::convkit
