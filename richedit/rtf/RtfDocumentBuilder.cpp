#include "richedit/rtf/RtfDocumentBuilder.h"

#include "richedit/CharFormat.h"
#include "richedit/TableFormat.h"
#include "richedit/TableParts.h"
#include "richedit/rtf/Rtf.h"

#include <private/qtextdocument_p.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <utility>

namespace nib::rtf {

QTextBlockFormat blockFormatFor(const ParaState& para, const ListRef& list) {
    QTextBlockFormat f;
    switch (para.alignment) {
    case 1:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case 3:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    }
    if (list.key.empty()) {
        if (para.leftTwips) f.setLeftMargin(twipsToLayout(para.leftTwips));
        if (para.firstTwips) f.setTextIndent(twipsToLayout(para.firstTwips));
    } else {
        f.setProperty(RtfListLeftIndent, list.leftTwips);
        f.setProperty(RtfListFirstIndent, list.firstTwips);
    }
    if (para.rightTwips) f.setRightMargin(twipsToLayout(para.rightTwips));
    if (para.spaceBefore) f.setTopMargin(twipsToLayout(para.spaceBefore));
    if (para.spaceAfter) f.setBottomMargin(twipsToLayout(para.spaceAfter));
    if (para.lineSpacing > 0 && para.lineMultiple)
        f.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        f.setLineHeight(twipsToLayout(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        f.setLineHeight(twipsToLayout(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    if (!para.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : para.tabs) {
            const auto type = t.kind == 1   ? QTextOption::CenterTab
                              : t.kind == 2 ? QTextOption::RightTab
                              : t.kind == 3 ? QTextOption::DelimiterTab
                                            : QTextOption::LeftTab;
            tabs.append(QTextOption::Tab(twipsToLayout(t.twips), type,
                                         t.kind == 3 ? QLatin1Char('.') : QChar()));
        }
        f.setTabPositions(tabs);
    }
    if (para.pageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.outlineLevel >= 0) {
        f.setProperty(RtfOutlineLevel, para.outlineLevel);
        if (para.outlineLevel < 6) f.setHeadingLevel(para.outlineLevel + 1);
    }
    return f;
}

namespace {

bool isBulletStyle(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument& doc, int rowsPerTablePart)
    : doc_(doc), rowsPerPart_(rowsPerTablePart), cursor_(&doc) {
    cursor_.movePosition(QTextCursor::End);
}

void DocumentBuilder::text(const QString& text, const CharFormats::Made& format,
                           const ParaState& para, bool marker) {
    if (!open_) openParagraph(para.tableDepth());
    if (marker && markerStart_ < 0) markerStart_ = position();
    if (hidden_.isEmpty()) {
        insert(text, format.format, format.id);
    } else {
        // Only the first character carries the runs, so text typed later next to it
        // does not take them along.
        const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
        insert(text.left(first), carryHidden(format.format));
        if (text.size() > first) insert(text.mid(first), format.format, format.id);
    }
    if (marker) markerEnd_ = position();
}

int DocumentBuilder::formatIndex(const QTextCharFormat& format, int id) {
    // The document's search of its formats compares them property by property.
    if (id < 0) return QTextDocumentPrivate::get(&doc_)->formatCollection()->indexForFormat(format);
    if (std::size_t(id) >= indices_.size()) indices_.resize(id + 1, -1);
    int& index = indices_[id];
    if (index < 0)
        index = QTextDocumentPrivate::get(&doc_)->formatCollection()->indexForFormat(format);
    return index;
}

QTextCursor& DocumentBuilder::cursor() {
    if (at_ >= 0) cursor_.setPosition(std::exchange(at_, -1));
    return cursor_;
}

void DocumentBuilder::insert(const QString& text, const QTextCharFormat& format, int id) {
    // A large file is mostly short runs, for which the cursor's checks cost more than the
    // insertion itself: runs without paragraph marks go to the document directly.
    const bool marks = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
               c == QChar(QTextBeginningOfFrame) || c == QChar(QTextEndOfFrame);
    });
    if (marks || text.isEmpty()) {
        cursor().insertText(text, format);
        return;
    }
    // The document was empty when the reading began, so every other cursor on it stands
    // at its start, before anything inserted here: none moves, which spares the document
    // its walk over all its cursors for each run. This one is moved when next used.
    QTextDocumentPrivate* d = QTextDocumentPrivate::get(&doc_);
    const int at = position();
    d->blockCursorAdjustment = true;
    d->insert(at, text, formatIndex(format, id));
    d->blockCursorAdjustment = false;
    at_ = at + int(text.size());
}

void DocumentBuilder::image(const QTextImageFormat& format, const ParaState& para) {
    if (!open_) openParagraph(para.tableDepth());
    cursor().insertImage(carryHidden(format).toImageFormat());
}

void DocumentBuilder::hidden(const QString& text, const QTextCharFormat& format) {
    hidden_.append(text);
    hidden_.append(QVariant(static_cast<const QTextFormat&>(format)));
}

void DocumentBuilder::raw(const QByteArray& group) {
    hidden_.append(group);
    hidden_.append(QVariant(QTextFormat()));
}

void DocumentBuilder::footnote(const QByteArray& group, const QString& text,
                               const QTextCharFormat& format, const ParaState& para) {
    QTextCharFormat note;
    note.setProperty(RtfFootnoteGroup, group);
    note.setToolTip(text);
    if (open_ && cursor().position() > cursor().block().position()) {
        QTextCursor mark = cursor();
        mark.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        mark.mergeCharFormat(note);
        return;
    }
    QTextCharFormat star = format;
    star.merge(note);
    star.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    this->text(QStringLiteral("*"), {star, -1}, para);
}

QTextCharFormat DocumentBuilder::carryHidden(const QTextCharFormat& format) {
    if (hidden_.isEmpty()) return format;
    QTextCharFormat carrier = format;
    carrier.setProperty(RtfHiddenBefore, std::exchange(hidden_, {}));
    return carrier;
}

// The paragraph's last character carries the runs; an empty paragraph keeps them in
// its block format.
void DocumentBuilder::hiddenAtEnd(const QTextBlock& block) {
    if (hidden_.isEmpty() || !block.isValid()) return;
    if (block.length() <= 1) {
        QTextBlockFormat f = block.blockFormat();
        f.setProperty(RtfHiddenAtEnd, f.property(RtfHiddenAtEnd).toList() + hidden_);
        QTextCursor(block).setBlockFormat(f);
        hidden_.clear();
        return;
    }
    int last = block.position() + block.length() - 2;
    if (last > block.position() && doc_.characterAt(last).isLowSurrogate()) --last;
    QTextCursor c(&doc_);
    c.setPosition(last);
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat(); // the format before the cursor: the last character's
    QTextCharFormat extra;
    extra.setProperty(RtfHiddenAfter, f.property(RtfHiddenAfter).toList() + hidden_);
    c.mergeCharFormat(extra);
    hidden_.clear();
}

void DocumentBuilder::endParagraph(const ParaState& para, const ListRef& list) {
    if (!open_) openParagraph(para.tableDepth());
    closeParagraph(para, list);
}

void DocumentBuilder::endCell(int depth, const ParaState& para, const ListRef& list,
                              int declaredCells) {
    depth = std::max(depth, 1);
    if (open_ && static_cast<int>(tables_.size()) != depth) closeParagraph(para, list);
    if (!open_) openParagraph(depth);
    closeParagraph(para, list);
    Table& t = tables_[depth - 1];
    // Cells past those the row declares go on as paragraphs of its last one: their text
    // stays, and so does the grid the row declares.
    if (declaredCells > 0 && t.column + 1 >= declaredCells) return;
    t.nextCell = true;
}

void DocumentBuilder::endRow(int depth, const RowCells& cells) {
    const std::vector<int>& cellRightTwips = cells.rights;
    depth = std::max(depth, 1);
    if (static_cast<int>(tables_.size()) < depth) return;
    if (open_) closeParagraph(ParaState{}, ListRef{});
    while (static_cast<int>(tables_.size()) > depth)
        closeTable();
    Table& t = tables_.back();
    t.rowDone = true;
    t.nextCell = false;
    if (t.merges.size() <= static_cast<std::size_t>(t.row)) t.merges.resize(t.row + 1);
    t.merges[t.row] = cells.merges;
    if (!t.widthsSet && !cellRightTwips.empty()) {
        QList<QTextLength> widths;
        int left = 0;
        for (int right : cellRightTwips) {
            widths.append(
                QTextLength(QTextLength::FixedLength, twipsToLayout(std::max(right - left, 0))));
            left = right;
        }
        while (widths.size() < t.columns)
            widths.append(QTextLength());
        QTextTableFormat tf = t.table->format();
        tf.setColumnWidthConstraints(widths);
        t.table->setFormat(tf);
        t.widthsSet = true;
    }
}

void DocumentBuilder::finish(const ParaState& para, const ListRef& list) {
    if (open_) closeParagraph(para, list);
    while (!tables_.empty())
        closeTable();
    hiddenAtEnd(doc_.lastBlock());
}

void DocumentBuilder::openParagraph(int depth) {
    setDepth(depth);
    if (!fresh_) cursor().insertBlock(nextBlockFormat_, QTextCharFormat());
    fresh_ = false;
    open_ = true;
    markerStart_ = markerEnd_ = -1;
}

void DocumentBuilder::closeParagraph(const ParaState& para, const ListRef& list) {
    cursor(); // moved by Qt along with the changes below
    const bool inList = !list.key.empty();
    if (inList && markerStart_ >= 0 && markerEnd_ > markerStart_) {
        QTextCursor marker(&doc_);
        marker.setPosition(markerStart_);
        marker.setPosition(markerEnd_, QTextCursor::KeepAnchor);
        if (list.format.style() == QTextListFormat::ListStyleUndefined) {
            // The list draws no marker of its own: the printed one shows it.
            QTextCharFormat printed;
            printed.setProperty(RtfPrintedMarker, true);
            marker.mergeCharFormat(printed);
        } else {
            marker.removeSelectedText();
        }
    }
    markerStart_ = markerEnd_ = -1;
    const QTextBlockFormat format = blockFormatFor(para, list);
    if (cursor().blockFormat() != format) cursor().setBlockFormat(format);
    // The next paragraph most often has the same format: made with it, it needs no change.
    nextBlockFormat_ = format;
    nextBlockFormat_.setObjectIndex(-1);
    hiddenAtEnd(cursor().block());
    if (!inList) {
        // A bullet list shows the same whether it goes on after other text or starts again,
        // and the document model marks every item of a list dirty for each item added:
        // one list across a whole document would cost time in the square of its length.
        for (const std::string& key : openBulletLists_)
            lists_.erase(key);
        openBulletLists_.clear();
    }
    if (inList) {
        QTextList*& slot = lists_[list.key];
        if (!slot) {
            slot = cursor().createList(list.format);
            if (isBulletStyle(list.format.style())) openBulletLists_.push_back(list.key);
        } else {
            slot->add(cursor().block());
        }
        auto& levels = groups_[list.group];
        levels[list.level] = list.key;
        for (auto it = levels.upper_bound(list.level); it != levels.end();) {
            lists_.erase(it->second);
            it = levels.erase(it);
        }
    }
    open_ = false;
}

void DocumentBuilder::setDepth(int depth) {
    while (static_cast<int>(tables_.size()) > depth)
        closeTable();
    while (static_cast<int>(tables_.size()) < depth)
        openTable(gridTableFormat());
    if (depth == 0) return;
    partIfDue();
    Table& t = tables_.back();
    if (t.rowDone || t.nextCell) enterCell(t);
}

void DocumentBuilder::openTable(const QTextTableFormat& format, int columns) {
    if (!tables_.empty()) {
        partIfDue();
        Table& outer = tables_.back();
        if (outer.rowDone || outer.nextCell) enterCell(outer);
    }
    QTextTable* table = cursor().insertTable(1, columns, format);
    tables_.push_back(Table{table, 0, 0, 1, columns, false, false, false, {}});
    cursor_ = table->cellAt(0, 0).firstCursorPosition();
    fresh_ = true;
}

bool DocumentBuilder::endsPart(const Table& t) const {
    if (rowsPerPart_ <= 0 || !t.rowDone || t.row + 1 < rowsPerPart_) return false;
    if (t.merges.size() <= static_cast<std::size_t>(t.row)) return true;
    const auto& cells = t.merges[static_cast<std::size_t>(t.row)];
    return std::none_of(cells.begin(), cells.end(), [](unsigned f) {
        return (f & (RowCells::VerticalFirst | RowCells::VerticalNext)) != 0;
    });
}

void DocumentBuilder::partIfDue() {
    if (tables_.size() == 1 && endsPart(tables_.back())) continueTable();
}

void DocumentBuilder::continueTable() {
    const Table& done = tables_.back();
    const QTextTableFormat format = continuationFormat(done.table->format());
    const int columns = done.columns;
    const bool widthsSet = done.widthsSet;
    closeTable();
    openTable(format, columns);
    noteTableParts(doc_);
    // The widths are the table's, set by its first row.
    tables_.back().widthsSet = widthsSet;
}

void DocumentBuilder::closeTable() {
    cursor(); // moved by Qt along with the changes below
    const Table t = std::move(tables_.back());
    QTextTable* table = t.table;
    tables_.pop_back();
    if (t.rows > t.row + 1) table->removeRows(t.row + 1, t.rows - t.row - 1);
    mergeCells(*table, t.merges);
    cursor().setPosition(table->lastPosition() + 1);
    fresh_ = cursor().block().length() <= 1;
}

// A merge starts at a cell marked first (across, down or both) that no other merge covers,
// and takes the cells marked as following it to its right and below.
void DocumentBuilder::mergeCells(QTextTable& table,
                                 const std::vector<std::vector<unsigned>>& merges) {
    const int rows = std::min(table.rows(), static_cast<int>(merges.size()));
    const auto flags = [&](int r, int c) -> unsigned {
        const auto& row = merges[static_cast<std::size_t>(r)];
        return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : 0u;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const unsigned f = flags(r, c);
            if (f & (RowCells::Next | RowCells::VerticalNext)) continue;
            if (!(f & (RowCells::First | RowCells::VerticalFirst))) continue;
            int across = 1;
            if (f & RowCells::First)
                while (c + across < table.columns() && (flags(r, c + across) & RowCells::Next))
                    ++across;
            int down = 1;
            if (f & RowCells::VerticalFirst)
                while (r + down < rows && (flags(r + down, c) & RowCells::VerticalNext))
                    ++down;
            const QTextTableCell cell = table.cellAt(r, c);
            if ((across > 1 || down > 1) && cell.row() == r && cell.column() == c &&
                cell.rowSpan() == 1 && cell.columnSpan() == 1)
                table.mergeCells(r, c, down, across);
        }
}

void DocumentBuilder::enterCell(Table& t) {
    if (t.rowDone) {
        ++t.row;
        t.column = 0;
        if (t.row >= t.rows) {
            // Each addition makes the table index its cells again: a long table grows in
            // batches, the spare rows removed when it ends. Most tables are short, and
            // grow a row at a time with nothing to remove.
            const int more = t.rows < 8 ? 1 : std::min(t.rows, 1024);
            t.table->appendRows(more);
            t.rows += more;
        }
    } else if (t.nextCell) {
        ++t.column;
        if (t.column >= t.columns) {
            t.table->appendColumns(1);
            ++t.columns;
        }
    }
    t.rowDone = false;
    t.nextCell = false;
    // Cells are filled in order, so every cell from this one on is still empty and takes
    // one position: this cell starts that many positions before the table's end.
    const int emptyFromHere = (t.columns - t.column) + t.columns * (t.rows - 1 - t.row);
    at_ = -1;
    cursor_ = QTextCursor(&doc_);
    cursor_.setPosition(t.table->lastPosition() - emptyFromHere + 1);
    fresh_ = true;
}

} // namespace nib::rtf
