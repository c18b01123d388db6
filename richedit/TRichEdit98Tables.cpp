// Tab and Shift+Tab inside a table go from cell to cell, as in other word processors; Tab
// in the last cell adds a row. Elsewhere Tab inserts a tab character.
#include "richedit/TRichEdit98.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextTable>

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
        return;
    }
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    QTextTableCell next = neighbourCell(*table, table->cellAt(c.position()), back);
    if (!next.isValid() && !back) {
        c.beginEditBlock();
        table->appendRows(1);
        c.endEditBlock();
        next = table->cellAt(table->rows() - 1, 0);
    }
    if (next.isValid()) setTextCursor(next.firstCursorPosition());
    e->accept();
}

} // namespace nib
