/*
 * Gathers in one pass what the toolbars, ruler and status bar show for an editor. Ruler values are
 * indents in twips turned into whole points plus a fixed offset. The line and character counts
 * leave out the joint paragraphs that tableJointsBefore counts.
 */
#include "workspace/SelectionState.h"

#include "richedit/TRichEdit98.h"
#include "richedit/TableParts.h"

#include <QTextBlock>
#include <QTextLayout>

namespace nib {

// Points truncated toward zero, as the integer conversion of twips / 20 does.
static int pointsTruncated(int twips) {
    // Integer division truncates toward zero: 30 twips gives 1, and -30 gives -1.
    return twips / 20;
}

int rulerFirstFromTwips(int twips) {
    // For example, 720 twips gives 36 + 4 = 40.
    return pointsTruncated(twips) + 4;
}
int rulerLeftFromTwips(int twips) {
    return pointsTruncated(twips);
}
int rulerRightFromTwips(int twips) {
    // For example, 1440 twips gives 72 + 7 = 79.
    return pointsTruncated(twips) + 7;
}

// Start of the display line holding the position.
static int lineStartOf(const TRichEdit98& editor, int position) {
    const QTextBlock block = editor.document()->findBlock(position);
    const QTextLayout* layout = block.layout();
    // With no layout lines yet, the block's start serves as the line's start.
    if (!layout || layout->lineCount() == 0) return block.position();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    return block.position() + (line.isValid() ? line.textStart() : 0);
}

SelectionState readSelectionState(const TRichEdit98& editor) {
    SelectionState s;
    s.hasSelection = editor.selLength() != 0;
    s.canUndo = editor.canUndo();
    s.modified = editor.modified();
    s.chars = editor.selCharFormat();
    s.para = editor.paraFormat();
    s.rulerFirst = rulerFirstFromTwips(s.para.startIndentTwips);
    s.rulerLeft = rulerLeftFromTwips(s.para.offsetTwips);
    s.rulerRight = rulerRightFromTwips(s.para.rightIndentTwips);
    const int start = editor.selStart();
    // The paragraphs joining the parts of a long table are no lines or characters of it.
    const QTextDocument& doc = *editor.document();
    // Counting over the whole document first lets the count before the caret be skipped when there
    // are no joints.
    const int joints = tableJointsBefore(doc, doc.characterCount());
    s.line = QStringLiteral("L: %1").arg(editor.lineFromChar(start) + 1 -
                                         (joints ? tableJointsBefore(doc, start) : 0));
    // The column is 1-based from the display line's start: a caret 5 characters into a wrapped
    // line shows "C: 6".
    s.column = QStringLiteral("C: %1").arg(start - lineStartOf(editor, start) + 1);
    s.counts = QStringLiteral("Car.: %1 / Li.: %2")
                   .arg(editor.textLength() - joints)
                   .arg(editor.statusLineCount() - joints);
    return s;
}

} // namespace nib
