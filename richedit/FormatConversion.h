#pragma once
// Conversions between Qt's text formats and the control's attribute records.

#include "richedit/CharFormat.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextBlock;
class QTextCursor;

namespace nib {

// Reads every member; the default font supplies what the format leaves unset.
CharFormat charFormatFromQt(const QTextCharFormat& f, const QFont& defaultFont);
// The Qt format holding exactly the members named by c.mask (automatic colour aside,
// which is a removal: see clearAutoColor).
QTextCharFormat qtCharFormatFrom(const CharFormat& c);

ParaFormat paraFormatOf(const QTextBlock& block);
// Writes the indents of p named by mask into f (first line and later lines as Qt's
// left margin and text indent).
void applyIndents(QTextBlockFormat& f, const ParaFormat& p, unsigned mask);

Qt::Alignment qtAlignment(Alignment a);
Alignment alignmentFromQt(Qt::Alignment a);

// Removes the explicit text colour over the cursor's selection, or from its typing format.
void clearTextColor(QTextCursor& cursor);

} // namespace nib
