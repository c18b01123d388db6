#pragma once
// What the toolbars, the ruler and the status bar show for an editor's selection.

#include "richedit/CharFormat.h"

#include <QString>

namespace nib {

class TRichEdit98;

struct SelectionState {
    bool hasSelection = false;
    bool canUndo = false;
    bool modified = false;
    CharFormat chars;
    ParaFormat para;
    int rulerFirst = 0, rulerLeft = 0, rulerRight = 0;
    QString line, column, counts; // the three status panels
};

SelectionState readSelectionState(const TRichEdit98& editor);

// Ruler values from paragraph indents given in twips: truncated points plus the offsets.
int rulerFirstFromTwips(int twips);
int rulerLeftFromTwips(int twips);
int rulerRightFromTwips(int twips);

} // namespace nib
