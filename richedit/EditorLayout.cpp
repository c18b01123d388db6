#include "richedit/EditorLayout.h"

#include <private/qfixed_p.h>
#include <private/qfont_p.h>
#include <private/qguiapplication_p.h>
#include <private/qtextengine_p.h>

#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace nib {

namespace {

// An edit touching more paragraphs than this (a paste, a reformat) goes to Qt's own pass:
// it costs as much as the paragraphs themselves anyway.
constexpr int kMaxLocalBlocks = 256;

// The measures below are Qt's own for a paragraph in the document's main flow, with no
// page breaks and no floats: where the two could differ, the edit is not laid out here.

qreal deviceScale(const QAbstractTextDocumentLayout& layout) {
    const QPaintDevice* device = layout.paintDevice();
    return device ? qreal(device->logicalDpiY()) / qreal(qt_defaultDpi()) : 1.0;
}

// Space between two paragraphs: the larger of the margins that meet.
QFixed gap(const QTextBlockFormat& above, const QTextBlockFormat& below, qreal scale) {
    const qreal margin = std::max(below.topMargin(), above.bottomMargin());
    return margin > 0 ? QFixed::fromReal(margin * scale) : QFixed();
}

struct Margins {
    QFixed left;
    QFixed right;
    QFixed textIndent; // first line
};

Margins margins(const QTextBlock& block, const QTextBlockFormat& format, qreal scale) {
    const QTextDocument& doc = *block.document();
    qreal indent = format.indent();
    if (const QTextObject* list = doc.objectForFormat(format))
        indent += list->format().toListFormat().indent();
    const QFixed in =
        qIsNull(indent) ? QFixed() : QFixed::fromReal(indent * scale * doc.indentWidth());
    const bool rtl = block.textDirection() == Qt::RightToLeft;
    return {QFixed::fromReal(format.leftMargin()) + (rtl ? QFixed() : in),
            QFixed::fromReal(format.rightMargin()) + (rtl ? in : QFixed()),
            QFixed::fromReal(format.textIndent())};
}

struct LineStep {
    QFixed height;     // how far the next line starts below
    QFixed bottom;     // how far the line reaches below its top
    QFixed adjustment; // the line drawn higher by this much
};

LineStep lineStep(const QTextBlockFormat& format, const QTextLine& line, qreal scale) {
    const qreal raw = std::ceil(line.ascent() + line.descent() + line.leading());
    LineStep s;
    s.height = QFixed::fromReal(format.lineHeight(raw, scale));
    s.bottom = QFixed::fromReal(format.lineHeight(line.height(), scale));
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        s.adjustment = QFixed::fromReal(line.ascent() + std::max(line.leading(), qreal(0))) -
                       (s.height * 4) / 5;
    else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
        s.adjustment = QFixed::fromReal(line.height()) - s.height;
    return s;
}

// The bottom of a paragraph already laid out, as the next paragraph's place is reckoned.
QFixed bottomOf(const QTextBlock& block, qreal scale) {
    const QTextLayout* layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    QFixed y = QFixed::fromReal(layout->position().y());
    QFixed bottom;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const LineStep s = lineStep(format, layout->lineAt(i), scale);
        bottom = y + s.bottom;
        y += s.height;
    }
    return std::max(y, bottom);
}

bool overflows(const QTextLine& line) {
    return QFixed::fromReal(line.naturalTextWidth()) >= QFixed::fromReal(line.width()) &&
           line.naturalTextWidth() > 0;
}

// Where a paragraph's lines start and end, without its own margins.
struct Room {
    QFixed left;  // the flow's left edge
    QFixed right; // the flow's right edge
};

// The flow's right edge as a paragraph laid out by Qt shows it: every line that was not
// widened for a word longer than the room ends there. Nothing when the lines disagree.
std::optional<QFixed> rightEdgeOf(const QTextBlock& block, QFixed left, qreal scale) {
    const QTextLayout* layout = block.layout();
    const Margins m = margins(block, block.blockFormat(), scale);
    const bool rtl = block.textDirection() == Qt::RightToLeft;
    std::optional<QFixed> right;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (overflows(line)) continue;
        QFixed r = left + QFixed::fromReal(line.x()) + QFixed::fromReal(line.width());
        if (i == 0 && rtl) r += m.textIndent;
        if (right && *right != r) return std::nullopt;
        right = r;
    }
    if (!right) return std::nullopt;
    return *right + m.right;
}

// Whether the lines a paragraph still holds from before the edit were laid out with the
// margins its format gives now (a change of format is left to Qt).
bool linesMatch(const QTextBlock& block, const QTextBlockFormat& format, Room room, qreal scale) {
    const QTextLayout* layout = block.layout();
    const Margins m = margins(block, format, scale);
    const bool rtl = block.textDirection() == Qt::RightToLeft;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        QFixed left = room.left + m.left;
        QFixed right = room.right - m.right;
        if (i == 0) (rtl ? right : left) += m.textIndent;
        if (QFixed::fromReal(line.x()) != left - room.left) return false;
        if (!overflows(line) && QFixed::fromReal(line.width()) != right - left) return false;
    }
    return true;
}

// What to do with a line wider than its room.
enum class Overflow {
    Stop,  // give up: Qt widens it, which changes the document's width
    Widen, // widen it, as Qt does
};

// Lays a paragraph out from top as Qt does; returns its bottom, or nothing when a line is
// wider than its room and `overflow` says to stop there.
std::optional<QFixed> layOut(const QTextBlock& block, const QTextBlockFormat& format, QFixed top,
                             Room room, qreal scale, Overflow overflow = Overflow::Stop) {
    const QTextDocument& doc = *block.document();
    const Qt::LayoutDirection dir = block.textDirection();
    const Margins m = margins(block, format, scale);
    QTextLayout* layout = block.layout();
    layout->setPosition(QPointF(room.left.toReal(), top.toReal()));

    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(dir);
    option.setTabs(format.tabPositions());
    const Qt::Alignment align = format.hasProperty(QTextFormat::BlockAlignment)
                                    ? format.alignment()
                                    : doc.defaultTextOption().alignment();
    option.setAlignment(QGuiApplicationPrivate::visualAlignment(dir, align));
    if (format.nonBreakableLines() || doc.pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);

    QFixed y = top;
    QFixed bottom;
    bool fits = true;
    layout->beginLayout();
    for (bool firstLine = true;; firstLine = false) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        QFixed left = room.left + m.left;
        QFixed right = room.right - m.right;
        if (firstLine) (dir == Qt::RightToLeft ? right : left) += m.textIndent;
        line.setLineWidth((right - left).toReal());
        if (QFixed::fromReal(line.naturalTextWidth()) > right - left) {
            fits = false;
            if (overflow == Overflow::Stop) break;
            line.setLineWidth(line.naturalTextWidth());
        }
        const LineStep s = lineStep(format, line, scale);
        line.setPosition(QPointF((left - room.left).toReal(), (y - top - s.adjustment).toReal()));
        bottom = y + s.bottom;
        y += s.height;
    }
    layout->endLayout();
    if (!fits) return std::nullopt;
    return std::max(y, bottom);
}

// The room of the document's main flow, as Qt reckons it from the page's width.
Room mainFlowRoom(const QTextDocument& doc) {
    const QTextFrameFormat f = doc.rootFrame()->frameFormat();
    const QFixed edge = QFixed::fromReal(f.border()) + QFixed::fromReal(f.padding());
    return {QFixed::fromReal(f.leftMargin()) + edge,
            QFixed::fromReal(doc.pageSize().width()) - QFixed::fromReal(f.rightMargin()) - edge};
}

} // namespace

EditorLayout::EditorLayout(QTextDocument* document) : QTextDocumentLayout(document) {}

QSizeF EditorLayout::documentSize() const {
    QSizeF size = QTextDocumentLayout::documentSize();
    size.rheight() += pendingDy_;
    return size;
}

void EditorLayout::draw(QPainter* painter, const PaintContext& context) {
    if (context.clip.isValid()) shownBottom_ = context.clip.bottom();
    if (pending() &&
        (!context.clip.isValid() || context.clip.bottom() + pendingShift_ >= tableTop_))
        settle();
    PaintContext drawn = context;
    // Qt finds the first paragraph to draw by the heights it noted, which may be off by as
    // much as the paragraphs moved since: starting that much higher draws them all.
    if (pending()) drawn.clip.setTop(context.clip.top() - pendingShift_);
    if (drawn.clip.isValid() && layoutStatus() == 100) drawn.clip = clipForTables(drawn.clip);
    QTextDocumentLayout::draw(painter, drawn);
}

QRectF EditorLayout::clipForTables(QRectF clip) const {
    // The main flow's tables lie one below the other: the one the area starts in, if any,
    // is the last to start above it.
    const QList<QTextFrame*> frames = document()->rootFrame()->childFrames();
    const auto below = std::partition_point(frames.begin(), frames.end(), [&](QTextFrame* f) {
        return QTextDocumentLayout::frameBoundingRect(f).top() <= clip.top();
    });
    if (below == frames.begin()) return clip;
    const auto* table = qobject_cast<const QTextTable*>(*(below - 1));
    if (!table || table->rows() < 2 ||
        QTextDocumentLayout::frameBoundingRect(*(below - 1)).bottom() < clip.top())
        return clip;
    // Inside the row before the last: below where that row starts, above the last.
    const QTextBlock before = table->cellAt(table->rows() - 2, 0).firstCursorPosition().block();
    clip.setTop(std::min(clip.top(), QTextDocumentLayout::blockBoundingRect(before).top()));
    return clip;
}

int EditorLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    // Below the moved paragraphs, Qt's search would start from a stale height.
    if (pending() && point.y() >= pendingTop_) const_cast<EditorLayout*>(this)->settle();
    return QTextDocumentLayout::hitTest(point, accuracy);
}

QRectF EditorLayout::blockBoundingRect(const QTextBlock& block) const {
    // While the steps run, the caret's blink asks where the caret's paragraph stands, and
    // Qt's answer lays out everything above it first: a paragraph of the main flow that the
    // steps have not reached yet is laid out alone where it stood before, until they do.
    const QTextDocument* doc = document();
    if (inSteps() && block.isValid() && block.isVisible() &&
        doc->frameAt(block.position()) == doc->rootFrame()) {
        QTextLayout* layout = block.layout();
        const QPointF place = layout->position();
        if (layout->lineCount() > 0 || !place.isNull()) {
            if (layout->lineCount() == 0)
                layOut(block, block.blockFormat(), QFixed::fromReal(place.y()), mainFlowRoom(*doc),
                       deviceScale(*this), Overflow::Widen);
            // Where Qt places the main flow's paragraphs is already where they stand.
            QRectF rect = layout->boundingRect();
            rect.moveTopLeft(layout->position());
            return rect;
        }
    }
    return QTextDocumentLayout::blockBoundingRect(block);
}

QRectF EditorLayout::frameBoundingRect(QTextFrame* frame) const {
    // Qt's answer lays everything out first. The selection's repaint asks for the main
    // flow's width; its height is reckoned from the part laid out, as the scroll bar's is.
    if (inSteps() && frame == document()->rootFrame()) {
        QSizeF size = dynamicDocumentSize();
        if (const int done = layoutStatus(); done > 0) size.rheight() *= 100.0 / done;
        return QRectF(QPointF(0, 0), size);
    }
    return QTextDocumentLayout::frameBoundingRect(frame);
}

bool EditorLayout::reached(const QTextBlock& block) const {
    return layoutStatus() == 100 || !block.isValid() ||
           blockBoundingRect(block).top() < dynamicDocumentSize().height();
}

void EditorLayout::dropPending() {
    pendingFrom_ = -1;
    pendingDy_ = 0;
    pendingShift_ = 0;
    settleTimer_.stop();
}

void EditorLayout::settle() {
    if (!pending()) return;
    const int from = std::clamp(pendingFrom_, 0, std::max(0, document()->characterCount() - 1));
    dropPending();
    // Laying out one paragraph again makes Qt place every paragraph after it.
    QTextDocumentLayout::documentChanged(from, 1, 1);
}

void EditorLayout::timerEvent(QTimerEvent* e) {
    if (e->timerId() == settleTimer_.timerId())
        settle();
    else
        QTextDocumentLayout::timerEvent(e);
}

void EditorLayout::documentChanged(int from, int oldLength, int length) {
    if (layOutLocally(from, length) || layOutInCell(from, length)) return;
    // A change over a large part (new formats over all, a replace-all): Qt would lay all of
    // it out again before the next event.
    if (std::max(oldLength, length) >= kStepChars && layOutInSteps()) return;
    if (layoutStatus() < 100) {
        changedDuringSteps(from, oldLength, length);
        return;
    }
    // Qt's pass starts from a height it noted before the change: above the moved
    // paragraphs that height is still true, and the pass places the moved ones again.
    if (pending() && from > pendingFrom_) settle();
    dropPending();
    steps_ = false;
    QTextDocumentLayout::documentChanged(from, oldLength, length);
}

void EditorLayout::changedDuringSteps(int from, int oldLength, int length) {
    // Paragraphs the steps have not reached have no lines. Qt's own pass over an edit takes
    // them for laid out, places them all with no height and ends the steps: they would never
    // show. So the edit is laid out with them, either from the edit down to where the steps
    // stand, or anew from the top down to what is on screen, whichever is less. An edit
    // among paragraphs already laid out that keeps their height (an underline drawn by
    // spelling or the link highlighter, mostly) needs neither.
    if (layOutLocally(from, length, Below::Stay)) return;
    const int chars = document()->characterCount();
    const QTextBlock block = document()->findBlock(from);
    const qreal reached = dynamicDocumentSize().height();
    const qreal editTop = block.isValid() && block.layout()->lineCount() > 0
                              ? block.layout()->position().y()
                              : reached;
    dropPending();
    if (shownBottom_ < reached - editTop) {
        restartSteps();
        return;
    }
    const int rest = std::max(0, chars - (from + length));
    QTextDocumentLayout::documentChanged(from, oldLength + rest, length + rest);
}

bool EditorLayout::layOutInSteps() {
    const QSizeF page = document()->pageSize();
    if (page.width() <= 0 || page.height() > 0) return false;
    dropPending();
    steps_ = true;
    restartSteps();
    return true;
}

void EditorLayout::restartSteps() {
    // Qt lays a whole new document out in steps between events.
    QTextDocumentLayout::documentChanged(0, 0, document()->characterCount());
    // What is on screen at once, so that the view keeps its place.
    ensureLayouted(shownBottom_);
}

bool EditorLayout::laysOutItself(bool duringSteps) const {
    // Pages of a set height (page breaks), a pass still under way, or room kept for
    // paragraph marks are Qt's alone.
    const QSizeF page = document()->pageSize();
    return page.width() > 0 && page.height() <= 0 && (duringSteps || layoutStatus() == 100) &&
           !(document()->defaultTextOption().flags() &
             QTextOption::AddSpaceForLineAndParagraphSeparators);
}

bool EditorLayout::alignedAsQtKeepsIt(const QTextBlockFormat& format) const {
    // Qt notes whether any paragraph is aligned otherwise than left: one that is, when the
    // document had none, changes what Qt's pass does.
    const Qt::Alignment align = format.hasProperty(QTextFormat::BlockAlignment)
                                    ? format.alignment()
                                    : document()->defaultTextOption().alignment();
    return (align & (Qt::AlignLeft | Qt::AlignJustify)) || contentHasAlignment();
}

bool EditorLayout::reformatInPlace(const QTextBlock& block,
                                   const QList<QTextLayout::FormatRange>& formats) {
    // New formats take the paragraph's lines away; in a long table Qt's pass would lay the
    // whole table out again for an underline.
    if (!laysOutItself(true) || !block.isVisible() || block.layout()->lineCount() == 0)
        return false;
    return layOutWhereItStands(block, &formats);
}

bool EditorLayout::layOutWhereItStands(const QTextBlock& block,
                                       const QList<QTextLayout::FormatRange>* formats) {
    QTextLayout* layout = block.layout();
    const qreal scale = deviceScale(*this);
    const QTextBlockFormat format = block.blockFormat();
    const QFixed left = QFixed::fromReal(layout->position().x());
    const std::optional<QFixed> right = rightEdgeOf(block, left, scale);
    if (!right) return false;
    const Room room{left, *right};
    if (!linesMatch(block, format, room, scale) || !alignedAsQtKeepsIt(format)) return false;
    const QFixed top = QFixed::fromReal(layout->position().y());
    const QFixed bottom = bottomOf(block, scale);
    if (formats) layout->engine()->setFormats(*formats);
    if (layOut(block, format, top, room, scale) != std::optional<QFixed>(bottom)) return false;
    emit update(blockBoundingRect(block));
    return true;
}

bool EditorLayout::layOutInCell(int from, int length) {
    QTextDocument* doc = document();
    if (pending() || !laysOutItself()) return false;
    // One paragraph, laid out before and still whole (a new paragraph mark would end it
    // before the change does).
    const QTextBlock block = doc->findBlock(from);
    if (!block.isValid() || !block.isVisible() || block.layout()->lineCount() == 0 ||
        from + length > block.position() + block.length() - 1)
        return false;
    // Columns whose width does not hang on their content: a cell that keeps its height
    // then moves nothing else in its table.
    const auto* table = qobject_cast<const QTextTable*>(doc->frameAt(block.position()));
    if (!table) return false;
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    if (widths.size() != table->columns()) return false;
    for (const QTextLength& w : widths)
        if (w.type() != widths.first().type() || w.type() == QTextLength::VariableLength)
            return false;

    // A different height: Qt's pass lays the paragraph out again with its table.
    return layOutWhereItStands(block);
}

bool EditorLayout::layOutLocally(int from, int length, Below below) {
    QTextDocument* doc = document();
    if (!laysOutItself(below == Below::Stay)) return false;

    const QTextBlock first = doc->findBlock(from);
    // The paragraphs whose text changed, and one that a new paragraph mark began.
    QTextBlock last = doc->findBlock(
        std::min(from + std::max(0, length - 1), std::max(0, doc->characterCount() - 1)));
    if (last.isValid() && last.next().isValid() && last.next().layout()->lineCount() == 0)
        last = last.next();
    const QTextBlock next = last.next();
    const QTextBlock prev = first.previous();
    // At the end of the document Qt's own pass has nothing after the edit to place.
    if (!first.isValid() || !last.isValid() || !next.isValid()) return false;

    // Tables and floats are Qt's: the paragraphs laid out here are in the main flow, next
    // to paragraphs of the main flow.
    QTextFrame* root = doc->rootFrame();
    const QList<QTextFrame*> frames = root->childFrames();
    for (const QTextFrame* f : frames)
        if (f->frameFormat().position() != QTextFrameFormat::InFlow) return false;
    const auto inFlow = [&](const QTextBlock& b) {
        return b.isVisible() && b.layout()->lineCount() > 0 &&
               (frames.isEmpty() || doc->frameAt(b.position()) == root);
    };
    // The first paragraph may have lost its lines (new formats of a highlighter do that),
    // not its place; the paragraphs around it are laid out.
    const auto mainFlow = [&](const QTextBlock& b) {
        return b.isVisible() && (frames.isEmpty() || doc->frameAt(b.position()) == root);
    };
    if (!mainFlow(first) || !inFlow(next) || (prev.isValid() && !inFlow(prev))) return false;
    int count = 0;
    for (QTextBlock b = first.next(); b.isValid() && b != next; b = b.next())
        if (++count > kMaxLocalBlocks || !b.isVisible() ||
            (!frames.isEmpty() && doc->frameAt(b.position()) != root))
            return false;

    const qreal scale = deviceScale(*this);
    const QTextBlockFormat firstFormat = first.blockFormat();
    const QFixed left = QFixed::fromReal(next.layout()->position().x());
    std::optional<QFixed> right;
    for (const QTextBlock& neighbour : {prev, next}) {
        if (!neighbour.isValid()) continue;
        const std::optional<QFixed> r = rightEdgeOf(neighbour, left, scale);
        if (!r || (right && *right != *r)) return false;
        right = r;
    }
    const Room room{left, *right};
    // The first paragraph stays where it was, unless its format changed. A paragraph never
    // laid out (new) has no place yet: the one above gives it.
    const QPointF place = first.layout()->position();
    const bool placed = first.layout()->lineCount() > 0 || !place.isNull();
    if (!placed && !prev.isValid()) return false;
    const QFixed top = prev.isValid()
                           ? bottomOf(prev, scale) + gap(prev.blockFormat(), firstFormat, scale)
                           : QFixed::fromReal(place.y());
    if (placed && QFixed::fromReal(place.y()) != top) return false;
    if (!linesMatch(first, firstFormat, room, scale) || !alignedAsQtKeepsIt(firstFormat))
        return false;

    QFixed y = top;
    QTextBlockFormat above;
    for (QTextBlock b = first; b != next; b = b.next()) {
        const QTextBlockFormat format = b.blockFormat();
        if (b != first) y += gap(above, format, scale);
        const std::optional<QFixed> bottom = layOut(b, format, y, room, scale);
        if (!bottom) return false;
        y = *bottom;
        above = format;
    }
    const QFixed oldNextTop = QFixed::fromReal(next.layout()->position().y());
    const QFixed dy = y + gap(above, next.blockFormat(), scale) - oldNextTop;
    const qreal topReal = top.toReal();
    if (dy == QFixed()) {
        emit update(QRectF(0, topReal, qreal(INT_MAX), (y - top).toReal()));
        return true;
    }
    if (below == Below::Stay) return false;
    // A table below would have to move too, and its place is Qt's alone: it stays where it
    // is until Qt's pass, which runs before it is drawn.
    const auto firstBelow = std::find_if(frames.begin(), frames.end(), [&](const QTextFrame* f) {
        return f->firstPosition() > first.position();
    });
    if (firstBelow != frames.end()) {
        const qreal frameTop = frameBoundingRect(*firstBelow).top();
        tableTop_ = pending() ? std::min(tableTop_, frameTop) : frameTop;
    } else if (!pending()) {
        tableTop_ = qreal(INT_MAX);
    }

    // Paragraphs in tables are placed within their cells: only the main flow moves.
    const qreal shift = dy.toReal();
    // Positions are counted along rather than asked for: asking walks the document's tree.
    auto table = firstBelow;
    const auto startOf = [&](auto t) {
        return t != frames.end() ? (*t)->firstPosition() : INT_MAX;
    };
    int tableStart = startOf(table);
    int position = next.position();
    for (QTextBlock b = next; b.isValid();) {
        if (position >= tableStart) {
            b = doc->findBlock((*table)->lastPosition() + 1);
            position = b.isValid() ? b.position() : 0;
            tableStart = startOf(++table);
            continue;
        }
        QTextLayout* layout = b.layout();
        layout->setPosition(layout->position() + QPointF(0, shift));
        position += b.length();
        b = b.next();
    }
    const bool wasPending = pending();
    if (!wasPending || first.position() < pendingFrom_) pendingFrom_ = first.position();
    pendingTop_ = wasPending ? std::min(pendingTop_, topReal) : topReal;
    pendingDy_ += shift;
    pendingShift_ += std::abs(shift);
    settleTimer_.start(kSettleMs, this);
    emit documentSizeChanged(documentSize());
    emit update(QRectF(0, topReal, qreal(INT_MAX), qreal(INT_MAX)));
    return true;
}

} // namespace nib
