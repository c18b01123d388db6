#include "richedit/FormatSweep.h"

#include <private/qtextdocument_p.h>
#include <private/qtextengine_p.h>

#include <QAbstractUndoItem>
#include <QTextBlock>
#include <QTextDocument>

#include <unordered_map>
#include <utility>
#include <vector>

namespace nib {

namespace {

using Fragments = QTextDocumentPrivate::FragmentMap;

struct Run {
    int length;
    int before; // format index before the sweep
    int after;  // and after it
};

// Makes a fragment begin at `pos` unless one does.
void splitAt(Fragments& fragments, int pos) {
    const uint node = fragments.findNode(pos);
    if (!node) return;
    const int start = static_cast<int>(fragments.position(node));
    if (start == pos) return;
    const int size = static_cast<int>(fragments.size(node));
    fragments.setSize(node, pos - start);
    const uint tail = fragments.insert_single(pos, static_cast<uint>(size - (pos - start)));
    const QTextFragmentData* head = fragments.fragment(node);
    QTextFragmentData* rest = fragments.fragment(tail);
    rest->stringPosition = head->stringPosition + (pos - start);
    rest->format = head->format;
}

// The paragraphs over [from, to) are shaped and laid out again with their new formats.
void invalidateBlocks(QTextDocumentPrivate& doc, int from, int to) {
    const QTextBlock end = doc.blocksFind(to).next();
    for (QTextBlock b = doc.blocksFind(from); b.isValid() && b != end; b = b.next())
        if (QTextLayout* layout = QTextDocumentPrivate::block(b)->layout)
            layout->engine()->invalidate();
    doc.documentChange(from, to - from);
}

// Gives the runs from `from` on their formats before or after the sweep. The text is the
// same as when they were recorded; its fragments may have been cut or joined since.
void restore(QTextDocumentPrivate& doc, int from, const std::vector<Run>& runs, bool before) {
    Fragments& fragments = doc.fragmentMap();
    splitAt(fragments, from);
    uint node = fragments.findNode(from);
    int pos = from;
    for (const Run& run : runs) {
        const int runEnd = pos + run.length;
        while (pos < runEnd && node) {
            int size = static_cast<int>(fragments.size(node));
            if (pos + size > runEnd) {
                splitAt(fragments, runEnd);
                size = runEnd - pos;
            }
            fragments.fragment(node)->format = before ? run.before : run.after;
            pos += size;
            node = fragments.next(node);
        }
    }
    invalidateBlocks(doc, from, pos);
}

class SweepUndo : public QAbstractUndoItem {
public:
    SweepUndo(QTextDocument* doc, int from, std::vector<Run> runs)
        : doc_(doc), from_(from), runs_(std::move(runs)) {}
    void undo() override { restore(*QTextDocumentPrivate::get(doc_), from_, runs_, true); }
    void redo() override { restore(*QTextDocumentPrivate::get(doc_), from_, runs_, false); }

private:
    QTextDocument* doc_;
    int from_;
    std::vector<Run> runs_;
};

} // namespace

bool sweepCharFormat(QTextCursor& selection, const QTextCharFormat& format) {
    QTextDocument* document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    if (!document || end - start < kSweepChars) return false;
    int firstRow = -1, rows = 0, firstColumn = 0, columns = 0;
    selection.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    if (firstRow != -1) return false;

    QTextDocumentPrivate& doc = *QTextDocumentPrivate::get(document);
    Fragments& fragments = doc.fragmentMap();
    // The whole fragments within the selection are swept; the parts of fragments at its ends
    // are Qt's to merge first, and so is the first character of the document, whose format
    // Qt keeps apart. The sweep comes last in the undo step, so that redoing it leaves the
    // caret at the selection's end as Qt's own steps do.
    const int head = std::max(start, 1);
    uint node = fragments.findNode(head);
    int from = static_cast<int>(fragments.position(node));
    if (from < head) from += static_cast<int>(fragments.size(node));
    node = fragments.findNode(end);
    const int to = node ? static_cast<int>(fragments.position(node)) : end;
    if (to - from < kSweepChars / 2) return false;

    QTextCharFormat merged = format;
    merged.clearProperty(QTextFormat::ObjectIndex);
    doc.beginEditBlock();
    if (from > start)
        doc.setCharFormat(start, from - start, merged, QTextDocumentPrivate::MergeFormat);
    if (end > to) doc.setCharFormat(to, end - to, merged, QTextDocumentPrivate::MergeFormat);
    // Qt's merges may have joined fragments across the sweep's ends.
    splitAt(fragments, from);
    splitAt(fragments, to);

    QTextFormatCollection& formats = *doc.formatCollection();
    std::unordered_map<int, int> made; // format index before -> after
    std::vector<Run> runs;
    int pos = from;
    for (node = fragments.findNode(from); node && pos < to; node = fragments.next(node)) {
        QTextFragmentData* fragment = fragments.fragment(node);
        auto [it, fresh] = made.try_emplace(fragment->format, 0);
        if (fresh) {
            QTextFormat f = formats.format(fragment->format);
            f.merge(merged);
            it->second = formats.indexForFormat(f);
        }
        const int size = static_cast<int>(fragments.size(node));
        runs.push_back({size, fragment->format, it->second});
        fragment->format = it->second;
        pos += size;
    }
    invalidateBlocks(doc, from, to);
    doc.appendUndoItem(new SweepUndo(document, from, std::move(runs)));
    doc.endEditBlock();
    return true;
}

} // namespace nib
