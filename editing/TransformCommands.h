#pragma once
// Replaces an editor's selection with a transformation of its plain text.

#include <QString>

#include <functional>

namespace nib {

class TRichEdit98;

// For transformations that keep the length (case changes): every changed run is
// rewritten in its own character format and pictures inside the selection stay, in one
// undo step. The caret ends after the selection, nothing selected.
void transformSelection(TRichEdit98& editor, const std::function<QString(const QString&)>& f);

} // namespace nib
