#pragma once
// Display-line bookkeeping for a laid-out document. Line numbers are prefix sums of the
// blocks' line counts; edits invalidate from the edited block on, and queries extend the
// valid prefix only as far as they need, so caret moves stay cheap on big documents.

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
    void invalidateAll() { validBlocks_ = 0; }

private:
    void contentsChange(int position, int removed, int added);
    void layoutUpdated();
    void extendTo(int blockNumber); // makes prefix_[0..blockNumber] valid
    int blockLines(int blockNumber) const;

    QTextDocument* document_;
    std::vector<int> prefix_;   // prefix_[b]: display lines before block b
    int validBlocks_ = 0;       // prefix_ entries [0, validBlocks_] are right
    int firstProvisional_ = -1; // first block counted before it was laid out
};

} // namespace nib
