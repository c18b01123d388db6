/*
 * Carries out the table commands on the editor's text cursor. insertTable builds a table whose
 * fixed column widths share the page evenly. runTableCommand checks tableCommandApplies first,
 * then reads the cell range from the selection or from the caret's cell, and wraps the whole edit
 * in one edit block. Column insertions and deletions visit every part that tableParts returns and
 * rescale each part's fixed widths with keepWidth. A deletion that would leave no row or column
 * removes the table through removeTables instead.
 */
#include "editing/TableCommands.h"

#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"
#include "richedit/TableFormat.h"
#include "richedit/TableParts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace nib {

namespace {

// The cells the command acts on: those of the selection, or the caret's cell.
struct CellRange {
    // The first row and column of the range and how many it covers; the defaults stand for one
    // cell.
    int row = 0, rows = 1, column = 0, columns = 1;
};

CellRange selectedCells(const QTextCursor& cursor, const QTextTable& table) {
    CellRange r;
    int rows = 0, columns = 0;
    // When the selection is not a range of cells, the counts reported are not positive, so the
    // caret's cell is used instead.
    cursor.selectedTableCells(&r.row, &rows, &r.column, &columns);
    if (rows > 0 && columns > 0) {
        r.rows = rows;
        r.columns = columns;
        return r;
    }
    const QTextTableCell cell = table.cellAt(cursor.position());
    r.row = cell.row();
    r.column = cell.column();
    // The spans make a merged cell count as its whole area: a cell spanning two columns gives
    // columns = 2, so ColumnRight inserts after both.
    r.rows = cell.rowSpan();
    r.columns = cell.columnSpan();
    return r;
}

// Widths that share the page between the columns, in layout units.
QList<QTextLength> sharedWidths(const QTextDocument& doc, int columns) {
    // A text width that is not positive means none is set; then the page width is used, or 600
    // when that is unset too.
    double page = doc.textWidth() > 0 ? doc.textWidth() - 2 * doc.documentMargin() : 0;
    if (page <= 0) page = doc.pageSize().width() > 0 ? doc.pageSize().width() : 600;
    // Room for the borders and padding between the cells.
    const double each = std::max(24.0, (page - 6.0 * columns) / columns);
    return QList<QTextLength>(columns, QTextLength(QTextLength::FixedLength, each));
}

double fixedWidth(const QTextTable& table) {
    double total = 0;
    for (const QTextLength& w : table.format().columnWidthConstraints())
        if (w.type() == QTextLength::FixedLength) total += w.rawValue();
    return total;
}

// After a column came or went, the fixed widths are scaled back to the table's old width:
// the table keeps its place on the page.
void keepWidth(QTextTable& table, double width) {
    const double now = fixedWidth(table);
    // With no fixed width before or after there is nothing to scale, and this also keeps `now`
    // from being a zero divisor.
    if (width <= 0 || now <= 0) return;
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    for (QTextLength& w : widths)
        if (w.type() == QTextLength::FixedLength)
            w = QTextLength(QTextLength::FixedLength, w.rawValue() * width / now);
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

// Removes the tables from `first` to `last` and what stands between them. The paragraph
// before the first ends with the table's first mark: with text on both sides, a paragraph
// end takes its place, or the two paragraphs would become one.
void removeTables(QTextTable& first, QTextTable& last) {
    QTextDocument* doc = first.document();
    const QTextBlock before = doc->findBlock(first.firstPosition() - 1);
    const QTextBlock after = doc->findBlock(last.lastPosition() + 1);
    // A block length above one means the block holds text, because the length counts its closing
    // separator.
    const bool apart = before.length() > 1 && after.isValid() && after.length() > 1;
    QTextCursor c(doc);
    c.setPosition(first.firstPosition() - 1);
    c.setPosition(last.lastPosition() + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // Without this, the text before the table and the text after it would join into one paragraph.
    if (apart) c.insertBlock();
}

void removeTable(QTextTable& table) {
    removeTables(table, table);
}

} // namespace

void insertTable(TRichEdit98& editor, int rows, int columns) {
    // Out-of-range sizes are brought into range, so 0 rows gives one row.
    rows = std::clamp(rows, 1, kMaxTableRows);
    columns = std::clamp(columns, 1, kMaxTableColumns);
    QTextTableFormat format = gridTableFormat();
    format.setColumnWidthConstraints(sharedWidths(*editor.document(), columns));
    QTextCursor c = editor.textCursor();
    // Removing the selection and inserting the table undo as one step.
    c.beginEditBlock();
    if (c.hasSelection()) c.removeSelectedText();
    QTextTable* table = c.insertTable(rows, columns, format);
    c.endEditBlock();
    editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}

QTextTable* tableAtCaret(const TRichEdit98& editor) {
    return editor.textCursor().currentTable();
}

bool tableCommandApplies(const TRichEdit98& editor, TableCommand command) {
    const QTextCursor cursor = editor.textCursor();
    const QTextTable* table = cursor.currentTable();
    if (!table) return false;
    switch (command) {
    case TableCommand::Merge: {
        int row = 0, rows = 0, column = 0, columns = 0;
        cursor.selectedTableCells(&row, &rows, &column, &columns);
        // Only a selection over at least two cells gives a product above one.
        return rows * columns > 1;
    }
    case TableCommand::Split: {
        const QTextTableCell cell = table->cellAt(cursor.position());
        return cell.rowSpan() > 1 || cell.columnSpan() > 1;
    }
    default:
        return true;
    }
}

bool selectionHolds(const QTextCursor& selection, int position) {
    int row = 0, rows = 0, column = 0, columns = 0;
    selection.selectedTableCells(&row, &rows, &column, &columns);
    if (rows > 0 && columns > 0) {
        // isValid is false for a position outside the table, and such a position is not held.
        const QTextTableCell cell = selection.currentTable()->cellAt(position);
        return cell.isValid() && cell.row() >= row && cell.row() < row + rows &&
               cell.column() >= column && cell.column() < column + columns;
    }
    // The end is inclusive: a position equal to selectionEnd counts as held.
    return position >= selection.selectionStart() && position <= selection.selectionEnd();
}

void runTableCommand(TRichEdit98& editor, TableCommand command) {
    // This guard also makes sure that `table` below is not null.
    if (!tableCommandApplies(editor, command)) return;
    QTextCursor cursor = editor.textCursor();
    QTextTable* table = cursor.currentTable();
    // The range is read before editing, because the edits shift cell positions.
    const CellRange cells = selectedCells(cursor, *table);
    bool tableGone = false;
    // Follows the edits: after an insertion the caret is still in its own cell.
    QTextCursor caret(editor.document());
    caret.setPosition(cursor.selectionStart());
    cursor.beginEditBlock();
    switch (command) {
    case TableCommand::RowAbove:
        table->insertRows(cells.row, 1);
        break;
    case TableCommand::RowBelow:
        table->insertRows(cells.row + cells.rows, 1);
        break;
    case TableCommand::ColumnLeft:
    case TableCommand::ColumnRight: {
        // Example: with columns 1 and 2 selected (column 1, columns 2), ColumnLeft inserts at 1
        // and ColumnRight inserts at 3.
        const int at =
            command == TableCommand::ColumnLeft ? cells.column : cells.column + cells.columns;
        // Every part of a long table: its columns are the table's.
        for (QTextTable* part : tableParts(*table)) {
            const double partWidth = fixedWidth(*part);
            // A part with fewer columns gets its new column at its own end.
            part->insertColumns(std::min(at, part->columns()), 1);
            keepWidth(*part, partWidth);
        }
        break;
    }
    case TableCommand::DeleteRow:
        // Selecting every row, such as 3 rows of a 3-row table, deletes the table itself.
        tableGone = cells.rows >= table->rows();
        if (tableGone)
            removeTable(*table);
        else
            table->removeRows(cells.row, cells.rows);
        break;
    case TableCommand::DeleteColumn:
        tableGone = cells.columns >= table->columns();
        if (tableGone) {
            const std::vector<QTextTable*> parts = tableParts(*table);
            removeTables(*parts.front(), *parts.back());
            break;
        }
        for (QTextTable* part : tableParts(*table)) {
            // A part whose columns all lie left of the range is skipped; in the other parts the
            // count is cut to the columns they have.
            if (cells.column >= part->columns()) continue;
            const double partWidth = fixedWidth(*part);
            part->removeColumns(cells.column,
                                std::min(cells.columns, part->columns() - cells.column));
            keepWidth(*part, partWidth);
        }
        break;
    case TableCommand::Merge:
        table->mergeCells(cells.row, cells.column, cells.rows, cells.columns);
        break;
    case TableCommand::Split: {
        const QTextTableCell cell = table->cellAt(cursor.position());
        table->splitCell(cell.row(), cell.column(), 1, 1);
        break;
    }
    }
    cursor.endEditBlock();
    const bool inserted = command == TableCommand::RowAbove || command == TableCommand::RowBelow ||
                          command == TableCommand::ColumnLeft ||
                          command == TableCommand::ColumnRight;
    if (inserted) {
        editor.setTextCursor(caret);
    } else if (!tableGone) {
        // The cell the command started from, or the one now in its place.
        const int row = std::min(cells.row, table->rows() - 1);
        const int column = std::min(cells.column, table->columns() - 1);
        editor.setTextCursor(table->cellAt(row, column).firstCursorPosition());
    }
}

} // namespace nib
