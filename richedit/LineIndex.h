#pragma once
// Display-line bookkeeping for a laid-out document. Each block's line count is kept and
// the total with it; an edit re-reads only the blocks it touched (a whole table for an
// edit inside one, since its columns may rewrap every cell), so a typed key costs the same
// whatever the document's length. Blocks not laid out yet count one line and are read
// again at the next query.

#include <QObject>

#include <vector>

class QTextDocument;

namespace nib {

class LineIndex : public QObject {
    Q_OBJECT
public:
    explicit LineIndex(QTextDocument* document);

    int lineFromChar(int position);
    int lineStart(int line);
    int lineCount();
    void invalidateAll();
    // Whether the last counts were final: no block was waiting for its layout.
    bool settled() const { return !allPending_ && pending_.empty(); }

private:
    void contentsChange(int position, int removed, int added);
    void markPending(int first, int last); // blocks [first, last]
    void refresh();                        // re-reads the pending blocks
    int linesBefore(int blockNumber);

    QTextDocument* document_;
    std::vector<int> counts_;  // lines of each block, as last read
    long long total_ = 0;      // sum of counts_
    std::vector<int> pending_; // blocks to read again, sorted, no repeats
    bool allPending_ = true;   // counts_ to be rebuilt from scratch
    std::vector<int> prefix_;  // lines before each block, while prefixValid_
    bool prefixValid_ = false;
};

} // namespace nib
