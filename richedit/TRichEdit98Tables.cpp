// Tab and Shift+Tab inside a table go from cell to cell, as in other word processors; Tab
// in the last cell adds a row. Elsewhere Tab inserts a tab character. The caret passes over
// the paragraph between two parts of a long table as between two rows.
#include "richedit/TRichEdit98.h"

#include "richedit/TableParts.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace nib {

namespace {

// The cell after (or before) the caret's cell in reading order; an invalid cell at the end.
QTextTableCell neighbourCell(const QTextTable& table, const QTextTableCell& from, bool back) {
    const int columns = table.columns();
    const int last = table.rows() * columns;
    const int start = from.row() * columns + from.column();
    for (int i = back ? start - 1 : start + 1; i >= 0 && i < last; back ? --i : ++i) {
        const QTextTableCell cell = table.cellAt(i / columns, i % columns);
        // A merged cell is met once, at its first row and column.
        if (cell.row() == i / columns && cell.column() == i % columns) return cell;
    }
    return {};
}

} // namespace

void TRichEdit98::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))) {
        e->matches(QKeySequence::Undo) ? undo() : redo();
        e->accept();
        return;
    }
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QTextCursor c = textCursor();
    QTextTable* table = c.currentTable();
    if (!tab || !plain || !table || isReadOnly()) {
        QTextEdit::keyPressEvent(e);
        leaveTableJoint(c.position(), e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ||
                                          e->key() == Qt::Key_PageUp ||
                                          e->key() == Qt::Key_PageDown);
        return;
    }
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    QTextTableCell next = neighbourCell(*table, table->cellAt(c.position()), back);
    // From one part of a long table to the next.
    if (!next.isValid())
        if (const QTextTable* part = back ? previousTablePart(*table) : nextTablePart(*table))
            next = back ? part->cellAt(part->rows() - 1, part->columns() - 1) : part->cellAt(0, 0);
    if (!next.isValid() && !back) {
        c.beginEditBlock();
        table->appendRows(1);
        c.endEditBlock();
        next = table->cellAt(table->rows() - 1, 0);
    }
    if (next.isValid()) setTextCursor(next.firstCursorPosition());
    e->accept();
}

void TRichEdit98::leaveTableJoint(int from, bool vertical) {
    QTextCursor c = textCursor();
    const JointParts around = partsAround(c.block());
    if (!around.below) return;
    const bool forward = c.position() > from;
    const QTextTable* to = forward ? around.below : around.above;
    QTextCursor origin(document());
    origin.setPosition(from);
    int position = 0;
    if (vertical) {
        // The same column, the caret as far into the line as it was.
        const QTextTable* left = origin.currentTable();
        const int column = left ? left->cellAt(from).column() : 0;
        const QTextTableCell cell =
            to->cellAt(forward ? 0 : to->rows() - 1, std::min(column, to->columns() - 1));
        const QTextBlock line =
            document()->findBlock(forward ? cell.firstPosition() : cell.lastPosition());
        position = line.position() + std::min(from - origin.block().position(), line.length() - 1);
    } else {
        position = forward ? to->cellAt(0, 0).firstPosition()
                           : to->cellAt(to->rows() - 1, to->columns() - 1).lastPosition();
    }
    c.setPosition(position, c.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(c);
}

} // namespace nib
