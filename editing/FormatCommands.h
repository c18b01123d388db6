#pragma once
// Writes of one character or paragraph attribute on an editor's selection, each with a
// mask naming only that attribute. An empty selection follows the word rule.

#include "richedit/CharFormat.h"

#include <QColor>
#include <QString>

namespace nib {

class TRichEdit98;

void writeStyles(TRichEdit98& editor, unsigned styles);
void writeVertical(TRichEdit98& editor, VerticalPosition position);
// Automatic text follows the window-text colour; otherwise the colour is explicit.
void writeTextColor(TRichEdit98& editor, const QColor& color, bool automatic);
void writeBackColor(TRichEdit98& editor, const QColor& color);
void writeFaceName(TRichEdit98& editor, const QString& face);
void writeSizePoints(TRichEdit98& editor, int points);

// The colour the text shows: the window-text colour for automatic text.
QColor shownTextColor(const CharFormat& format);
QColor windowTextColor();

void writeAlignment(TRichEdit98& editor, Alignment alignment);
void writeNumbering(TRichEdit98& editor, int numbering);
// The three indents in points, written one after the other: first line, left, right.
void writeIndents(TRichEdit98& editor, int firstPoints, int leftPoints, int rightPoints);

} // namespace nib
