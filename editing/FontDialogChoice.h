#pragma once
// "Format > Police": what the font dialog is shown for a selection, and which attributes
// its answer changes.

#include "platform/Prompter.h"
#include "richedit/CharFormat.h"

namespace nib {

// The selection's font as the dialog must show it: the family as the font system
// resolved it (a face name such as "arial" is not in the dialog's list under that
// name), with the style name of its real face, its size and effects, and its colour.
FontChoice fontDialogInitial(const CharFormat& current);

// The attributes the user changed between what the dialog showed and what it answered,
// as one format whose mask names only those; mask 0 when nothing changed. An attribute
// left as shown is not written, so a selection of mixed faces or sizes keeps them.
CharFormat fontDialogChanges(const FontChoice& shown, const FontChoice& chosen);

} // namespace nib
