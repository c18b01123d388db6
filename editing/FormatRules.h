#pragma once
// The pure rules of the formatting commands: style bits, the context menu's toggles of
// the vertical position, the size box's text, the ruler's offsets and link targets.

#include "richedit/CharFormat.h"

#include <QString>

namespace nib {

// The style set with one member added (down) or removed.
unsigned withStyle(unsigned styles, unsigned member, bool down);

// "Indice" from the context menu: subscript from none, none from anything else.
VerticalPosition toggledSubscript(VerticalPosition current);
// "Exposant" from the context menu: superscript from none, none from anything else.
VerticalPosition toggledSuperscript(VerticalPosition current);

// The size box's text as a whole number of points; a text that is not an integer
// raises the error box's message.
int parseFontSize(const QString& text);

// Paragraph indents (points) from the ruler's values.
int firstIndentFromRuler(int rulerFirst);
int leftIndentFromRuler(int rulerLeft);
int rightIndentFromRuler(int rulerRight);
// Points to twips, rounded to the nearest twip.
int pointsToTwips(double points);

// What "Liens" hands to the desktop for the selected text; empty when nothing to open.
QString linkTarget(const QString& selection);

} // namespace nib
