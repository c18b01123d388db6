#pragma once
// Long tables are kept as consecutive parts. Qt lays a table out whole, at once: a table of
// tens of thousands of rows held the window for seconds when opened and again at each new
// line typed in it; parts are laid out one at a time, those on screen first. A part that
// goes on from the one before it says so in its format; between the two stands the empty
// paragraph Qt puts before every table, which takes no room and which the caret passes
// over. What acts on a whole table (its columns, its export) acts on all its parts.

#include <QTextFormat>

#include <vector>

class QTextBlock;
class QTextDocument;
class QTextTable;
class QTextTableFormat;

namespace nib {

// bool, table format: the table goes on from the part before it.
inline constexpr int kContinuesTable = QTextFormat::UserProperty + 0x4E60;
// Rows a long table read from a file holds per part.
inline constexpr int kRowsPerTablePart = 1000;

bool continuesTable(const QTextTable& table);
// The format of a part going on from one of `previous`'s format.
QTextTableFormat continuationFormat(QTextTableFormat previous);

// The part that goes on from `table`, or null; the part `table` goes on from, or null.
QTextTable* nextTablePart(const QTextTable& table);
QTextTable* previousTablePart(const QTextTable& table);
// Every part of the table `part` belongs to, first to last.
std::vector<QTextTable*> tableParts(QTextTable& part);

// Whether the block is the empty paragraph between two parts of a table.
bool isTableJoint(const QTextBlock& block);
// Joints before `position` in the document. The counts the editor shows leave them out:
// the table shows as one. Documents that never held parts cost nothing to ask.
int tableJointsBefore(const QTextDocument& doc, int position);
// Notes that the document holds parts; whether it was noted (copies of a document that was
// are noted too).
void noteTableParts(QTextDocument& doc);
bool holdsTableParts(const QTextDocument& doc);

// The parts on either side of a joint.
struct JointParts {
    QTextTable* above = nullptr;
    QTextTable* below = nullptr;
};
JointParts partsAround(const QTextBlock& joint);

} // namespace nib
