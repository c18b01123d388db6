#include "richedit/LineIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace nib {

LineIndex::LineIndex(QTextDocument* document) : QObject(document), document_(document) {
    connect(document, &QTextDocument::contentsChange, this, &LineIndex::contentsChange);
    auto connectLayout = [this] {
        if (auto* layout = document_->documentLayout())
            connect(layout, &QAbstractTextDocumentLayout::update, this, &LineIndex::layoutUpdated,
                    Qt::UniqueConnection);
        invalidateAll();
    };
    connect(document, &QTextDocument::documentLayoutChanged, this, connectLayout);
    connectLayout();
}

void LineIndex::contentsChange(int position, int, int) {
    const int block = std::max(0, document_->findBlock(position).blockNumber());
    validBlocks_ = std::min(validBlocks_, block);
}

void LineIndex::layoutUpdated() {
    if (firstProvisional_ >= 0) {
        validBlocks_ = std::min(validBlocks_, firstProvisional_);
        firstProvisional_ = -1;
    }
}

void LineIndex::extendTo(int blockNumber) {
    const int total = document_->blockCount();
    blockNumber = std::clamp(blockNumber, 0, total);
    prefix_.resize(static_cast<size_t>(total) + 1);
    prefix_[0] = 0;
    validBlocks_ = std::min(validBlocks_, total);
    if (validBlocks_ >= blockNumber) return;
    QTextBlock block = document_->findBlockByNumber(validBlocks_);
    for (int i = validBlocks_; i < blockNumber && block.isValid(); ++i, block = block.next()) {
        int lines = block.layout() ? block.layout()->lineCount() : 0;
        if (lines <= 0) { // not laid out yet: count one line and recount once it is
            lines = 1;
            if (firstProvisional_ < 0 || i < firstProvisional_) firstProvisional_ = i;
        }
        prefix_[i + 1] = prefix_[i] + lines;
    }
    validBlocks_ = blockNumber;
}

int LineIndex::lineFromChar(int position) {
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid()) return std::max(0, lineCount() - 1);
    extendTo(block.blockNumber());
    int inBlock = 0;
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        inBlock = line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
    return prefix_[block.blockNumber()] + inBlock;
}

int LineIndex::lineStart(int line) {
    const int total = document_->blockCount();
    extendTo(total);
    if (line < 0) return -1;
    // The last block whose first line is at or before the line asked for.
    auto it = std::upper_bound(prefix_.begin(), prefix_.begin() + total, line);
    const int b = static_cast<int>(it - prefix_.begin()) - 1;
    const QTextBlock block = document_->findBlockByNumber(b);
    if (!block.isValid()) return -1;
    const int inBlock = line - prefix_[b];
    const QTextLayout* layout = block.layout();
    if (!layout || inBlock >= layout->lineCount()) return inBlock == 0 ? block.position() : -1;
    return block.position() + layout->lineAt(inBlock).textStart();
}

int LineIndex::lineCount() {
    const int total = document_->blockCount();
    extendTo(total);
    return prefix_[total];
}

} // namespace nib
