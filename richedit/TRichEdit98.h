#pragma once
// The document editor: a QTextEdit with the operations of the rich edit control
// that the program relies on (formats in control terms, display lines, streaming,
// link events, format-range rendering for printing).

#include "richedit/CharFormat.h"
#include "richedit/LineIndex.h"
#include "richedit/UrlDetection.h"
#include "richedit/rtf/Rtf.h"

#include <QByteArray>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <utility>

class QImage;
class QPainter;
class QPaintDevice;
class QRectF;

namespace nib {

enum class StreamFormat { Rtf, Text };

class PrintLayout;
class ZoomDevice;

class TRichEdit98 : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit98(QWidget* parent = nullptr);
    ~TRichEdit98() override;

    // The clipboard's text at the selection, in the caret's format: one undo step.
    void pastePlainText();

    // Replaces the selection with the picture (one undo step). A picture wider than the
    // page is shown scaled down to the page's width; the resource keeps every pixel.
    void insertPicture(const QImage& picture);

    // Modified flag of the document.
    bool modified() const;
    void setModified(bool modified);

    // Selection, in character positions of the document.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start); // empties the selection
    void setSelLength(int length);
    void select(int start, int length);
    QString selText() const;
    // Replaces the selection; one undo step.
    void replaceSelection(const QString& text);

    bool canUndo() const;
    bool canRedo() const;
    // Undo and redo put the caret back where the change left it. When the layout in steps
    // has not reached that place yet (the end, after select all + bold), the view stays
    // where it is, as after select all, instead of laying everything out to get there.
    void undo();
    void redo();

    // Character attributes of the selection (the caret's typing format when empty).
    CharFormat selCharFormat() const;
    // Writes the members named by format.mask. With an empty selection and wordRule set,
    // a caret inside a word formats the whole word, elsewhere the next typed text.
    void setSelCharFormat(const CharFormat& format, bool wordRule = true);

    // Paragraph attributes of the selection's first paragraph; writes every paragraph touched.
    ParaFormat paraFormat() const;
    void setParaFormat(const ParaFormat& format);

    // Display lines (word wrap counts).
    int lineFromChar(int position) const; // 0-based
    int lineIndex(int line) const;        // first character of a display line
    int caretLine() const;                // line of the selection start
    int lineCount() const;                // the control's count of display lines
    // Lines as the status bar counts them: one less when the last line is empty.
    int statusLineCount() const;

    // The whole text as plain text and its length ("\n" between paragraphs).
    QString text() const;
    int textLength() const;
    void clearAll();

    bool wordWrap() const;
    void setWordWrap(bool on);

    // Display zoom, in percent (kZoomMin..kZoomMax): scales what is drawn and nothing else.
    // Ctrl and the mouse wheel step it.
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    // Automatic link detection (display only).
    bool autoUrlDetect() const { return autoUrl_; }
    void setAutoUrlDetect(bool on);

    // A further display-only layer (spelling underlines), not owned; nullptr for none. A
    // new layer draws the blocks it has something for through redecorate.
    void setDecoration(TextDecoration* decoration);
    // Draws the layers of some blocks, or of every block, again. The blocks are laid out
    // again in one pass: each pass also moves every block after them.
    void redecorate(const QTextBlock& block);
    void redecorate(const QList<QTextBlock>& blocks);
    void redecorateAll();

    // Streaming of the whole document or of the selection. Reading RTF takes bytes that
    // are not RTF as plain text; plain text is UTF-8 (Windows-1252 read too).
    QByteArray streamOut(StreamFormat format, bool selectionOnly = false) const;
    void streamIn(const QByteArray& data, StreamFormat format, bool selectionOnly = false);
    // Replaces the whole content with RTF (or plain text), telling progress how far it got.
    void streamIn(const QByteArray& data, const ReadProgress& progress);

    // The output form: what a write of the content produces (RTF unless switched).
    StreamFormat outputFormat() const { return outputFormat_; }
    void setOutputFormat(StreamFormat format) { outputFormat_ = format; }
    QByteArray outputContent() const;

    // Redraw switch: while off, the control neither repaints nor reports changes of text
    // or selection; switching it back on repaints once and reports what happened.
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }

    // Numbers of the first and last paragraphs shown in the viewport, found by their laid-out
    // places (a hit test at a point between paragraphs walks to the document's end).
    // Paragraphs of a table row count as one range: the bounds may reach a row further.
    std::pair<int, int> visibleBlocks() const;

    // Link under a point of the viewport, empty when none.
    QString linkAt(const QPoint& viewportPos) const;

    // Printing: lays the document out for device in pages of rect's size (device pixels),
    // draws on painter the whole lines of the page that holds character start, and returns
    // the first character that did not fit. The layout is kept until releaseFormatRange.
    int formatRange(QPainter* painter, QPaintDevice* device, const QRect& rect, int start);
    void releaseFormatRange();
    // The layout formatRange draws from, for callers that keep pages to draw later.
    std::shared_ptr<const PrintLayout> printLayout(QPaintDevice* device, const QSize& body);

signals:
    void change();                      // after the text changed
    void selectionChange();             // after the caret or the selection moved
    void urlClick(const QString& link); // a click on a link
    // The background layout reached lines counted before they were laid out: the
    // display-line count and line numbers read earlier may have changed.
    void linesLaidOut();
    void zoomChanged(int percent);

protected:
    // Every paste from another program goes through the paste filter; a copy made in this
    // window comes in as it was copied, one made in another of the editor's windows as RTF,
    // pictures with them.
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    // Pictures named by pasted HTML: only those the page carries itself, never a file.
    QVariant loadResource(int type, const QUrl& name) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The selected part of the document as RTF, its pictures with it.
    QByteArray rtfOf(const QTextCursor& selection) const;
    // Puts the whole of `part` in place of the selection, the caret after it, in view.
    void insertAtCaret(const QTextDocument& part);
    // A caret moved from `from` into the paragraph between two parts of a table goes on
    // in the same direction, by a line when it moved by lines.
    void leaveTableJoint(int from, bool vertical);
    // Runs an undo or redo step.
    void undoing(const std::function<void()>& step);
    void onCursorMoved();
    // Wrapped text needs no horizontal scroll bar, unless zoomed in: what has a width of its
    // own (a table, a picture) may then reach past the window.
    void showHorizontalScrollBar();
    void applyToWord(QTextCursor& cursor) const;

    StreamFormat outputFormat_ = StreamFormat::Rtf;
    bool autoUrl_ = true;
    UrlHighlighter* urls_ = nullptr;
    bool redraw_ = true;
    bool changedWhileHidden_ = false;
    bool movedWhileHidden_ = false;
    int lastAnchor_ = -1;
    int lastPosition_ = -1;
    QString pressedLink_;
    std::unique_ptr<LineIndex> lines_;
    std::shared_ptr<PrintLayout> printLayout_;
    int zoom_ = 100;
    int wheelAngle_ = 0; // wheel turn not yet worth a zoom stop
    std::unique_ptr<ZoomDevice> zoomDevice_;
};

} // namespace nib
