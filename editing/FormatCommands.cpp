/*
 * Writes one attribute to an editor's selection. Each public write fills a default CharFormat or
 * ParaFormat, sets a single field and passes it to writeChar or writePara. Those set the mask to
 * that field's flag before handing the format to the editor.
 */
#include "editing/FormatCommands.h"

#include "editing/FormatRules.h"
#include "richedit/PageColors.h"
#include "richedit/TRichEdit98.h"

namespace nib {

namespace {

// The format is taken by value and any mask it had is replaced, so only the given flag is sent.
void writeChar(TRichEdit98& editor, CharFormat f, unsigned mask) {
    f.mask = mask;
    editor.setSelCharFormat(f);
}

void writePara(TRichEdit98& editor, ParaFormat p, unsigned mask) {
    p.mask = mask;
    editor.setParaFormat(p);
}

} // namespace

QColor windowTextColor() {
    // Automatic text takes the page's text colour.
    return pageTextColor();
}

QColor shownTextColor(const CharFormat& format) {
    return format.autoColor ? windowTextColor() : format.color;
}

void writeStyles(TRichEdit98& editor, unsigned styles) {
    CharFormat f;
    f.styles = styles;
    writeChar(editor, f, CFM_STYLES);
}

void writeVertical(TRichEdit98& editor, VerticalPosition position) {
    CharFormat f;
    f.vertical = position;
    writeChar(editor, f, CFM_VERTICAL);
}

void writeTextColor(TRichEdit98& editor, const QColor& color, bool automatic) {
    CharFormat f;
    f.autoColor = automatic;
    // The colour is stored even when automatic is true.
    f.color = color;
    writeChar(editor, f, CFM_COLOR);
}

void writeBackColor(TRichEdit98& editor, const QColor& color) {
    CharFormat f;
    f.backColor = color;
    writeChar(editor, f, CFM_BACKCOLOR);
}

void writeFaceName(TRichEdit98& editor, const QString& face) {
    CharFormat f;
    // The face is cut to 31 characters, the same limit fontDialogChanges uses.
    f.faceName = face.left(31);
    writeChar(editor, f, CFM_FACE);
}

void writeSizePoints(TRichEdit98& editor, int points) {
    CharFormat f;
    // For example, 11 points gives 220 twips.
    f.heightTwips = pointsToTwips(points);
    writeChar(editor, f, CFM_SIZE);
}

void writeAlignment(TRichEdit98& editor, Alignment alignment) {
    ParaFormat p;
    p.alignment = alignment;
    writePara(editor, p, PFM_ALIGNMENT);
}

void writeNumbering(TRichEdit98& editor, int numbering) {
    ParaFormat p;
    p.numbering = numbering;
    writePara(editor, p, PFM_NUMBERING);
}

// The three writes reuse p. Earlier fields stay set, but each mask names only the newest indent,
// so each write carries one value. For example, 10, 0 and 5 points give 200, 0 and 100 twips.
void writeIndents(TRichEdit98& editor, int firstPoints, int leftPoints, int rightPoints) {
    ParaFormat p;
    p.startIndentTwips = pointsToTwips(firstPoints);
    writePara(editor, p, PFM_STARTINDENT);
    p.offsetTwips = pointsToTwips(leftPoints);
    writePara(editor, p, PFM_OFFSET);
    p.rightIndentTwips = pointsToTwips(rightPoints);
    writePara(editor, p, PFM_RIGHTINDENT);
}

} // namespace nib
