#include "richedit/TableParts.h"

#include <private/qtextdocument_p.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace nib {

namespace {

constexpr QChar kFrameStart(0xfdd0);
// Set on a document once it holds parts.
const char* const kHoldsParts = "nibHoldsTableParts";

// The innermost frame holding `position`. Asked of the document itself: a cursor placed
// there would have the document laid out up to it.
QTextFrame* frameAt(QTextDocument* doc, int position) {
    return QTextDocumentPrivate::get(doc)->frameAt(position);
}

// The table whose first cell starts at `position`, if any.
QTextTable* tableStartingAt(QTextDocument* doc, int position) {
    if (position <= 0 || position >= doc->characterCount()) return nullptr;
    if (doc->characterAt(position - 1) != kFrameStart) return nullptr;
    for (QTextFrame* f = frameAt(doc, position); f; f = f->parentFrame())
        if (f->firstPosition() == position) return qobject_cast<QTextTable*>(f);
    return nullptr;
}

// The table that ends right before `position`, if any.
QTextTable* tableEndingBefore(QTextDocument* doc, int position) {
    if (position <= 0) return nullptr;
    for (QTextFrame* f = frameAt(doc, position - 1); f; f = f->parentFrame())
        if (f->lastPosition() == position - 1) return qobject_cast<QTextTable*>(f);
    return nullptr;
}

} // namespace

bool continuesTable(const QTextTable& table) {
    return table.format().boolProperty(kContinuesTable);
}

QTextTableFormat continuationFormat(QTextTableFormat previous) {
    previous.setProperty(kContinuesTable, true);
    // Over the last line of the part before, as rows of one table overlap theirs.
    previous.setTopMargin(-previous.border());
    return previous;
}

QTextTable* nextTablePart(const QTextTable& table) {
    const JointParts around = partsAround(table.document()->findBlock(table.lastPosition() + 1));
    return around.above == &table ? around.below : nullptr;
}

QTextTable* previousTablePart(const QTextTable& table) {
    if (!continuesTable(table)) return nullptr;
    const JointParts around = partsAround(table.document()->findBlock(table.firstPosition() - 1));
    return around.below == &table ? around.above : nullptr;
}

std::vector<QTextTable*> tableParts(QTextTable& part) {
    QTextTable* first = &part;
    while (QTextTable* before = previousTablePart(*first))
        first = before;
    std::vector<QTextTable*> parts{first};
    while (QTextTable* next = nextTablePart(*parts.back()))
        parts.push_back(next);
    return parts;
}

JointParts partsAround(const QTextBlock& joint) {
    if (!joint.isValid() || joint.length() != 1) return {};
    QTextDocument* doc = const_cast<QTextDocument*>(joint.document());
    QTextTable* below = tableStartingAt(doc, joint.position() + 1);
    if (!below || !continuesTable(*below)) return {};
    QTextTable* above = tableEndingBefore(doc, joint.position());
    return above ? JointParts{above, below} : JointParts{};
}

bool isTableJoint(const QTextBlock& block) {
    return partsAround(block).below != nullptr;
}

void noteTableParts(QTextDocument& doc) {
    doc.setProperty(kHoldsParts, true);
}

bool holdsTableParts(const QTextDocument& doc) {
    return doc.property(kHoldsParts).toBool();
}

int tableJointsBefore(const QTextDocument& doc, int position) {
    if (!holdsTableParts(doc)) return 0;
    int joints = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        if (f->firstPosition() > position) break;
        const auto* table = qobject_cast<const QTextTable*>(f);
        if (table && continuesTable(*table) && previousTablePart(*table)) ++joints;
    }
    return joints;
}

} // namespace nib
