#pragma once
// Copies of a part of a document. Qt carries a selection through a document of Qt's own
// kind, whose lists mark every item for layout each time one item joins: a copy or a paste
// of a long list cost the square of its length. These copies go straight from document to
// document, formats, lists, tables and pictures with them, at a cost that grows with the
// part's length.

#include "richedit/EditorDocument.h"

#include <QTextCursor>

#include <memory>

namespace nib {

// A document holding the selection as Qt's copy of it holds it, with the source's default
// font and the pictures its text shows.
std::unique_ptr<EditorDocument> documentOfPart(const QTextCursor& selection);

// Puts the whole of `part` in place of the selection of `at`, as one undo step, as Qt's
// insertion of a copy of `part` would; `at` ends after it.
void insertPart(QTextCursor& at, const QTextDocument& part);

} // namespace nib
