#pragma once
// The editor's document layout. Qt's layout places every paragraph after an edit again,
// which in a long document costs more than a frame per key. This one lays out only the
// paragraphs an edit touched: when they keep their height nothing else moves; when they
// grow or shrink, the paragraphs below are moved by the difference at once, and Qt's own
// pass (which also keeps its bookkeeping of heights, and places tables) runs once typing
// pauses, or before what it has not placed yet is drawn or clicked. Edits it cannot keep
// local (next to a table, floats, page breaks, text without wrapping) go to Qt; in a cell of
// a table of set column widths, an edit that keeps the paragraph's height is laid out here.
// A change over a large part (select all + bold and its undo, a replace-all) is laid out anew
// in steps between events, as after opening, the part on screen first.

#include <private/qtextdocumentlayout_p.h>

#include <QBasicTimer>

namespace nib {

class EditorLayout : public QTextDocumentLayout {
    Q_OBJECT
public:
    explicit EditorLayout(QTextDocument* document);

    QSizeF documentSize() const override;
    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;

    // The area to draw as handed to Qt's drawing: Qt draws every row of a table when the
    // area starts in its last row or below (its search for the first row to draw then finds
    // none, which a caret blinking after a long table asks twice a second). The area then
    // starts a row higher, where the search finds it.
    QRectF clipForTables(QRectF clip) const;

    // Gives a paragraph laid out already new formats that leave its text as it is (links,
    // spelling's underline) and lays it out again where it stands: true when it kept its
    // height. False, having changed nothing, when it cannot be laid out here; false, with
    // the formats set, when its height changed: Qt's pass must then place it.
    bool reformatInPlace(const QTextBlock& block, const QList<QTextLayout::FormatRange>& formats);

    // Whether the paragraph has its true place: false while the layout in steps has not
    // reached it yet.
    bool reached(const QTextBlock& block) const;

    // Runs the pending pass now, if any: everything is then placed as Qt places it.
    void settle();
    bool pending() const { return pendingFrom_ >= 0; }

    // How long after the last edit the pending pass runs.
    static constexpr int kSettleMs = 400;
    // A change over at least this many characters is laid out in steps.
    static constexpr int kStepChars = 100000;

protected:
    void documentChanged(int from, int oldLength, int length) override;
    void timerEvent(QTimerEvent* e) override;

private:
    // Whether the document is laid out in a way edits can be laid out here at all; while
    // Qt lays it out in steps, only edits that move nothing below them are.
    bool laysOutItself(bool duringSteps = false) const;
    // Whether a paragraph of this format may be laid out here without Qt's bookkeeping of
    // alignment changing.
    bool alignedAsQtKeepsIt(const QTextBlockFormat& format) const;
    // What the paragraphs below the edit may do.
    enum class Below { Move, Stay };
    // Lays out the paragraphs the change touched and moves the ones below, or with
    // Below::Stay only when they keep their height; false (having changed nothing that Qt's
    // pass does not redo) when the change is not local.
    bool layOutLocally(int from, int length, Below below = Below::Move);
    // Lays out again, where it stands, a paragraph of a table cell whose height the change
    // kept; false (having changed nothing Qt's pass does not redo) otherwise.
    bool layOutInCell(int from, int length);
    // Lays a paragraph that has lines out again where it stands, with new formats if given:
    // true when it kept its height. False, having changed nothing, when its lines do not
    // show the room it stands in; false, laid out anew, when its height changed.
    bool layOutWhereItStands(const QTextBlock& block,
                             const QList<QTextLayout::FormatRange>* formats = nullptr);
    // Starts laying the whole document out anew in steps; false when its pages are Qt's.
    bool layOutInSteps();
    // Lays the whole document out anew in steps, what is on screen at once.
    void restartSteps();
    // An edit while Qt lays the document out in steps.
    void changedDuringSteps(int from, int oldLength, int length);
    bool inSteps() const { return steps_ && layoutStatus() < 100; }
    void dropPending();

    int pendingFrom_ = -1;   // first position whose paragraphs below were moved, or -1
    qreal pendingTop_ = 0;   // top of the paragraph there
    qreal pendingDy_ = 0;    // how far they moved in all
    qreal pendingShift_ = 0; // the sum of their moves either way
    qreal tableTop_ = 0;     // the first table below them, which has not moved
    QBasicTimer settleTimer_;
    bool steps_ = false;    // laying out anew in steps what was laid out before
    qreal shownBottom_ = 0; // the bottom of what was last drawn
};

} // namespace nib
