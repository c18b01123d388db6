/*
 * Keeps a count of visual lines for each paragraph, so that converting between line numbers and
 * positions does not walk the whole document. counts_ holds one entry per block and total_ holds
 * their sum. Each content change replaces the affected entries with a placeholder of one line and
 * records those block numbers, sorted, in pending_. Every query first calls refresh, which reads
 * the line counts of laid-out blocks. prefix_, a running sum built lazily by lineStart, goes stale
 * on any change, and a new document layout marks every block for recounting.
 */
#include "richedit/LineIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <numeric>

namespace nib {

namespace {

// Lines a block shows now, or -1 when it is not laid out yet.
int linesShown(const QTextBlock& block) {
    // Hidden blocks add no lines. A layout with zero lines is reported as -1, meaning the block is
    // not laid out yet.
    if (!block.isVisible()) return 0;
    const QTextLayout* layout = block.layout();
    const int lines = layout ? layout->lineCount() : 0;
    return lines > 0 ? lines : -1;
}

// The outermost table holding a position, if any.
const QTextTable* outermostTable(QTextDocument* document, int position) {
    QTextCursor c(document);
    // characterCount includes the final paragraph separator, so the last valid position is
    // characterCount - 1.
    c.setPosition(std::clamp(position, 0, std::max(0, document->characterCount() - 1)));
    const QTextTable* table = c.currentTable();
    // Walks up the parent frames and keeps the last table met, so a nested table yields the
    // outermost one.
    for (QTextFrame* f = table ? table->parentFrame() : nullptr; f; f = f->parentFrame())
        if (const auto* outer = qobject_cast<const QTextTable*>(f)) table = outer;
    return table;
}

} // namespace

LineIndex::LineIndex(QTextDocument* document) : QObject(document), document_(document) {
    connect(document, &QTextDocument::contentsChange, this, &LineIndex::contentsChange);
    // A new layout makes every stored count stale.
    connect(document, &QTextDocument::documentLayoutChanged, this, &LineIndex::invalidateAll);
}

void LineIndex::invalidateAll() {
    allPending_ = true;
    prefixValid_ = false;
}

// The removed length is not used. The range comes from block numbers after the change, and delta
// from the change in block count.
void LineIndex::contentsChange(int position, int, int added) {
    if (allPending_) return;
    const int newCount = document_->blockCount();
    const int delta = newCount - static_cast<int>(counts_.size());
    const auto blockAt = [this, newCount](int pos) {
        const QTextBlock b = document_->findBlock(pos);
        return b.isValid() ? b.blockNumber() : newCount - 1;
    };
    const int first = std::clamp(blockAt(position), 0, newCount - 1);
    const int last = std::clamp(blockAt(position + added), first, newCount - 1);
    // Example: 10 blocks, and a paste adds 3 paragraphs at block 4, so delta is 3, first is 4,
    // last is 7 and oldLast is 4. Old entry 4 becomes four fresh entries. Merging blocks 4 to 6
    // instead gives delta -2 and first = last = 4, so oldLast is 6.
    const int oldLast = last - delta; // the same range before the change
    // When the ranges cannot line up with the stored entries, the index falls back to a full
    // recount.
    if (oldLast < first - 1 || oldLast >= static_cast<int>(counts_.size())) {
        invalidateAll(); // not one contiguous change: count again
        return;
    }
    // The changed range gets fresh entries, read at the next query.
    const auto from = counts_.begin() + first;
    const auto to = counts_.begin() + oldLast + 1;
    total_ -= std::accumulate(from, to, 0LL);
    const int fresh = last - first + 1;
    const auto at = counts_.erase(from, to);
    // Fresh entries count one line each until refresh reads them, and total_ is adjusted to match.
    counts_.insert(at, static_cast<size_t>(fresh), 1);
    total_ += fresh;
    // Pending blocks after the range move with it; those inside are marked again below.
    std::vector<int> moved;
    moved.reserve(pending_.size());
    // Entries before the range keep their numbers and entries after it shift by delta, so pending_
    // stays sorted, as set_union in markPending requires.
    for (int b : pending_) {
        if (b < first)
            moved.push_back(b);
        else if (b > oldLast)
            moved.push_back(b + delta);
    }
    pending_ = std::move(moved);
    markPending(first, last);
    // A table's columns follow their widest cell: an edit in one may rewrap them all.
    for (int pos : {position, position + added})
        if (const QTextTable* table = outermostTable(document_, pos))
            markPending(blockAt(table->firstPosition()), blockAt(table->lastPosition()));
    prefixValid_ = false;
}

void LineIndex::markPending(int first, int last) {
    // The range is sorted, so the union stays sorted and free of duplicates.
    std::vector<int> range(static_cast<size_t>(std::max(0, last - first + 1)));
    std::iota(range.begin(), range.end(), first);
    std::vector<int> merged;
    merged.reserve(pending_.size() + range.size());
    std::set_union(pending_.begin(), pending_.end(), range.begin(), range.end(),
                   std::back_inserter(merged));
    pending_ = std::move(merged);
}

void LineIndex::refresh() {
    // After invalidation, every block starts at one line and is pending.
    if (allPending_) {
        const int n = document_->blockCount();
        counts_.assign(static_cast<size_t>(n), 1);
        total_ = n;
        pending_.resize(static_cast<size_t>(n));
        std::iota(pending_.begin(), pending_.end(), 0);
        allPending_ = false;
    }
    if (pending_.empty()) return;
    std::vector<int> still;
    QTextBlock block;
    int previous = -2;
    for (int b : pending_) {
        // For consecutive block numbers, next() is used instead of a lookup by number.
        block = b == previous + 1 ? block.next() : document_->findBlockByNumber(b);
        previous = b;
        if (!block.isValid()) continue;
        int lines = linesShown(block);
        // A block that is not laid out yet stays pending and counts one line.
        if (lines < 0) { // not laid out yet: one line until it is
            still.push_back(b);
            lines = 1;
        }
        total_ += lines - counts_[static_cast<size_t>(b)];
        counts_[static_cast<size_t>(b)] = lines;
    }
    pending_ = std::move(still);
    prefixValid_ = false;
}

int LineIndex::linesBefore(int blockNumber) {
    // The prefix is valid only from the point lineStart builds it until the next change or refresh
    // that updates counts.
    if (prefixValid_) return prefix_[static_cast<size_t>(blockNumber)];
    return static_cast<int>(std::accumulate(counts_.begin(), counts_.begin() + blockNumber, 0LL));
}

// The result is the lines in earlier blocks plus the line within the block. A position past the
// end gives the last line, and an unmatched position inside a block gives that block's last line.
int LineIndex::lineFromChar(int position) {
    refresh();
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid()) return std::max(0, lineCount() - 1);
    int inBlock = 0;
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        inBlock = line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
    return linesBefore(block.blockNumber()) + inBlock;
}

int LineIndex::lineStart(int line) {
    refresh();
    if (line < 0 || counts_.empty()) return -1;
    if (!prefixValid_) {
        prefix_.resize(counts_.size() + 1);
        prefix_[0] = 0;
        std::partial_sum(counts_.begin(), counts_.end(), prefix_.begin() + 1);
        prefixValid_ = true;
    }
    const int total = static_cast<int>(counts_.size());
    // The last block whose first line is at or before the line asked for.
    auto it = std::upper_bound(prefix_.begin(), prefix_.begin() + total, line);
    const int b = static_cast<int>(it - prefix_.begin()) - 1;
    const QTextBlock block = document_->findBlockByNumber(b);
    if (!block.isValid()) return -1;
    const int inBlock = line - prefix_[static_cast<size_t>(b)];
    const QTextLayout* layout = block.layout();
    // Only a block's first line has a known start before it is laid out.
    if (!layout || inBlock >= layout->lineCount()) return inBlock == 0 ? block.position() : -1;
    return block.position() + layout->lineAt(inBlock).textStart();
}

int LineIndex::lineCount() {
    refresh();
    // Blocks that are not laid out yet count as one line each.
    return static_cast<int>(total_);
}

} // namespace nib
