#pragma once
// Character formats given to a long selection in one pass. Qt gives each run of the
// selection its new format with an undo step of its own, and undoing replays them one by
// one, each a search, a split and a merge in the document: in a document of a million runs
// that is more than half a second. Here every run whose format the sweep can take whole
// gets its new format directly, each distinct format merged once, and the whole change is
// one undo step that puts back the runs' formats in one pass.

#include <QTextCharFormat>
#include <QTextCursor>

namespace nib {

// Merges the format into the selection as QTextCursor::mergeCharFormat does, with the same
// result and one undo step. False, having changed nothing, for a selection too short to be
// worth it or made of table cells: Qt's own merge is then the way.
bool sweepCharFormat(QTextCursor& selection, const QTextCharFormat& format);

// From how many characters on a selection is swept.
inline constexpr int kSweepChars = 100000;

} // namespace nib
