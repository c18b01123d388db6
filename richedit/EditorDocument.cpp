/*
 * Supplies the editor's document type. List formats become lists that keep their items sorted and
 * mark their whole item range for layout once per change. Pictures can be registered as makers
 * that run only when first loaded. A copy rebuilds the content with insertPart, then carries over
 * the frame format, metadata and page and font settings, and copyPictures brings the named
 * pictures across.
 */
#include "richedit/EditorDocument.h"

#include "richedit/PartCopy.h"

#include <private/qtextdocument_p.h>
#include <private/qtextobject_p.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>

namespace nib {

namespace {

// A list that keeps its items in document order as Qt's does, but marks its items for
// layout as one range (what Qt's item-by-item marking comes to) instead of asking each
// item's position, and finds an item by a binary search instead of a walk.
class EditorList : public QTextList {
public:
    using QTextList::QTextList;

protected:
    void blockInserted(const QTextBlock& block) override {
        auto& items = blocks();
        // Reading and typing add items at the end: no search then.
        if (items.isEmpty() || items.constLast() < block)
            items.append(block);
        else
            items.insert(std::lower_bound(items.begin(), items.end(), block), block);
        // Called after every insertion, so items on both sides of the new one are renumbered in
        // one change over their span.
        markItemsDirty();
    }

    void blockRemoved(const QTextBlock& block) override {
        auto& items = blocks();
        // An exact hit from the binary search is erased directly; otherwise removeAll scans the
        // whole list so the block still leaves.
        auto it = std::lower_bound(items.begin(), items.end(), block);
        if (it != items.end() && *it == block)
            items.erase(it);
        else
            items.removeAll(block);
        // An emptied list deletes itself and returns at once, because markItemsDirty reads a first
        // and last item that an empty list lacks.
        if (items.isEmpty()) {
            QTextDocumentPrivate::get(document())->deleteObject(this);
            return;
        }
        markItemsDirty();
    }

private:
    QList<QTextBlock>& blocks() {
        return static_cast<QTextBlockGroupPrivate*>(d_ptr.data())->blocks;
    }

    // Every item may be numbered anew: the range from the first to the end of the last.
    void markItemsDirty() {
        const auto& items = blocks();
        // For example, items starting at 10 and 40, the last 8 long, give a change from 10
        // spanning 40 + 8 − 10 = 38 characters.
        const int from = items.constFirst().position();
        const QTextBlock& last = items.constLast();
        QTextDocumentPrivate::get(document())
            ->documentChange(from, last.position() + last.length() - from);
    }
};

} // namespace

EditorDocument::EditorDocument(QObject* parent) : QTextDocument(parent) {}

QTextObject* EditorDocument::createObject(const QTextFormat& format) {
    if (format.isListFormat()) return new EditorList(this);
    return QTextDocument::createObject(format);
}

void EditorDocument::addDeferredPicture(const QUrl& name, std::function<QImage()> make) {
    deferred_.insert(name, std::move(make));
}

void EditorDocument::clear() {
    // Makers are dropped before the text goes, so a picture name reused by new content never runs
    // an old maker.
    deferred_.clear();
    QTextDocument::clear();
}

QVariant EditorDocument::loadResource(int type, const QUrl& name) {
    if (type == ImageResource) {
        if (const auto it = deferred_.constFind(name); it != deferred_.constEnd()) {
            // Each maker runs at most once: it is erased, and its image is added as a resource
            // that later requests find first.
            const QImage picture = (*it)();
            deferred_.erase(it);
            addResource(ImageResource, name, picture);
            return picture;
        }
    }
    return QTextDocument::loadResource(type, name);
}

std::unique_ptr<QTextDocument> EditorDocument::copyOf(const QTextDocument& source) {
    auto copy = std::make_unique<EditorDocument>();
    // An empty source has nothing to insert, so only its block formats are set on the copy, each
    // only when it holds properties.
    if (source.isEmpty()) {
        const QTextCursor from(const_cast<QTextDocument*>(&source));
        QTextCursor to(copy.get());
        if (!from.blockFormat().isEmpty()) to.setBlockFormat(from.blockFormat());
        if (!from.blockCharFormat().isEmpty()) to.setBlockCharFormat(from.blockCharFormat());
    } else {
        QTextCursor end(copy.get());
        insertPart(end, source);
    }
    copy->rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    for (auto info : {DocumentTitle, DocumentUrl, CssMedia})
        copy->setMetaInformation(info, source.metaInformation(info));
    copy->setPageSize(source.pageSize());
    copy->setIndentWidth(source.indentWidth());
    copy->setDefaultTextOption(source.defaultTextOption());
    copy->setDefaultFont(source.defaultFont());
    copy->setDefaultStyleSheet(source.defaultStyleSheet());
    copy->setResourceProvider(source.resourceProvider());
    // The copy's own text picks which pictures the source supplies.
    copyPictures(*copy, source, *copy);
    return copy;
}

void copyPictures(const QTextDocument& shownIn, const QTextDocument& from, QTextDocument& to) {
    const auto* deferredFrom = qobject_cast<const EditorDocument*>(&from);
    auto* deferredTo = qobject_cast<EditorDocument*>(&to);
    for (QTextBlock block = shownIn.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            // A picture not decoded yet stays so in the copy.
            if (deferredFrom && deferredTo)
                if (const auto make = deferredFrom->deferred_.value(name)) {
                    deferredTo->addDeferredPicture(name, make);
                    continue;
                }
            const QVariant picture = from.resource(QTextDocument::ImageResource, name);
            // Names the source cannot resolve are left out.
            if (picture.isValid()) to.addResource(QTextDocument::ImageResource, name, picture);
        }
}

} // namespace nib
