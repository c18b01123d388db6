#include "richedit/PartCopy.h"

#include "richedit/TableParts.h"

#include <private/qtextdocument_p.h>

#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>
#include <unordered_map>

namespace nib {

namespace {

bool isBlockSeparator(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// Copies text of one document into another at a place, run by run. Formats move to the
// target's own collection, each once; a list, table or frame of the source becomes one new
// object of the target, whichever of its pieces comes first.
class PartCopier {
public:
    PartCopier(const QTextDocument& from, QTextDocument& to, int at)
        : from_(*QTextDocumentPrivate::get(&from)), to_(*QTextDocumentPrivate::get(&to)),
          text_(from_.buffer()), at_(at) {}

    void copy(int start, int end) {
        for (int pos = start; pos < end;) {
            const auto it = from_.find(pos);
            const QTextFragmentData* run = it.value();
            const int offset = pos - static_cast<int>(it.position());
            const int length = std::min(static_cast<int>(run->size_array[0]) - offset, end - pos);
            const QChar first = text_.at(run->stringPosition + offset);
            if (length == 1 && isBlockSeparator(first))
                copySeparator(pos, first, run->format);
            else
                copyText(pos, run->stringPosition + offset, length, run->format);
            pos += length;
        }
    }

private:
    // Begins a block of the target; the block it begins takes the format of the one that
    // follows the separator in the source.
    void copySeparator(int pos, QChar separator, int format) {
        const QTextBlock next = from_.blocksFind(pos + 1);
        const int blockFormat =
            next.position() == pos + 1 ? targetFormat(next.blockFormatIndex()) : -2;
        to_.insertBlock(separator, at_, blockFormat, targetFormat(format));
        ++at_;
    }

    void copyText(int pos, int stringPos, int length, int format) {
        const QTextBlock block = from_.blocksFind(pos + 1);
        if (pos == 0 && at_ == 0) {
            // The whole of the source's first block: the target's first takes its formats.
            const QTextBlock target = to_.blocksBegin();
            to_.setBlockFormat(target, target,
                               to_.formatCollection()
                                   ->format(targetFormat(block.blockFormatIndex()))
                                   .toBlockFormat());
            to_.setCharFormat(-1, 1,
                              to_.formatCollection()
                                  ->format(targetFormat(block.charFormatIndex()))
                                  .toCharFormat());
        }
        // Text of a list item put where no list is: it begins an item of its own, so that
        // it stays in a list.
        if (block.textList() && !to_.blocksFind(at_).textList()) {
            to_.insertBlock(at_, targetFormat(block.blockFormatIndex()),
                            targetFormat(block.charFormatIndex()));
            ++at_;
        }
        to_.insert(at_, text_.mid(stringPos, length), targetFormat(format));
        if (const int state = block.userState(); state != -1)
            to_.blocksFind(at_).setUserState(state);
        at_ += length;
    }

    int targetFormat(int sourceIndex) {
        const auto known = formats_.find(sourceIndex);
        if (known != formats_.end()) return known->second;
        QTextFormat format = from_.formatCollection()->format(sourceIndex);
        if (const int object = format.objectIndex(); object != -1)
            format.setObjectIndex(targetObject(object));
        const int index = to_.formatCollection()->indexForFormat(format);
        formats_.emplace(sourceIndex, index);
        return index;
    }

    int targetObject(int sourceObject) {
        const auto known = objects_.find(sourceObject);
        if (known != objects_.end()) return known->second;
        const int object = to_.formatCollection()->createObjectIndex(
            from_.formatCollection()->objectFormat(sourceObject));
        objects_.emplace(sourceObject, object);
        return object;
    }

    const QTextDocumentPrivate& from_;
    QTextDocumentPrivate& to_;
    const QString text_; // shares the source's text: no copy is made
    int at_;
    std::unordered_map<int, int> formats_;
    std::unordered_map<int, int> objects_;
};

} // namespace

std::unique_ptr<EditorDocument> documentOfPart(const QTextCursor& selection) {
    auto part = std::make_unique<EditorDocument>();
    part->setUndoRedoEnabled(false);
    const QTextDocument* source = selection.document();
    if (!source) return part;
    part->setDefaultFont(source->defaultFont());
    if (!selection.hasSelection()) return part;
    QTextDocumentPrivate* target = QTextDocumentPrivate::get(part.get());
    if (selection.hasComplexSelection()) {
        // Cells of a table: a rectangle of a single table, never long.
        QTextCursor(part.get()).insertFragment(selection.selection());
    } else {
        target->beginEditBlock();
        PartCopier(*source, *part, 0).copy(selection.selectionStart(), selection.selectionEnd());
        target->endEditBlock();
        target->mergeCachedResources(QTextDocumentPrivate::get(source));
    }
    copyPictures(*part, *source, *part);
    if (holdsTableParts(*source)) noteTableParts(*part);
    return part;
}

void insertPart(QTextCursor& at, const QTextDocument& part) {
    QTextDocument* target = at.document();
    if (!target || part.characterCount() <= 1) return;
    at.beginEditBlock();
    at.removeSelectedText();
    PartCopier(part, *target, at.position()).copy(0, part.characterCount() - 1);
    at.endEditBlock();
    QTextDocumentPrivate::get(target)->mergeCachedResources(QTextDocumentPrivate::get(&part));
    if (holdsTableParts(part)) noteTableParts(*target);
}

} // namespace nib
