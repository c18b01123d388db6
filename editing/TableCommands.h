#pragma once
// Tables in documents: inserting one at the caret, and the commands on the table the caret
// is in. Each command is one undo step and does nothing where it does not apply.

class QTextCursor;
class QTextTable;

namespace nib {

class TRichEdit98;

// A rows x columns table (within kMaxTableRows and kMaxTableColumns) at the caret (the selection is
// replaced), its columns sharing the page's width; the caret goes to its first cell.
void insertTable(TRichEdit98& editor, int rows, int columns);

// The table holding the caret (the innermost one), or nullptr.
QTextTable* tableAtCaret(const TRichEdit98& editor);

enum class TableCommand {
    RowAbove,
    RowBelow,
    ColumnLeft,
    ColumnRight,
    DeleteRow,
    DeleteColumn,
    Merge,
    Split,
};

// Whether the command applies where the caret and selection are: inside a table, and for
// merging a selection over several cells, for splitting a cell that spans several.
bool tableCommandApplies(const TRichEdit98& editor, TableCommand command);

// Whether the position lies in the selection: in one of its cells when it is a range of
// table cells, between its ends otherwise.
bool selectionHolds(const QTextCursor& selection, int position);

// Runs the command on the caret's table (rows and columns of the selected cells for
// deletions). Deleting the last row or column deletes the table.
void runTableCommand(TRichEdit98& editor, TableCommand command);

} // namespace nib
