#include "richedit/TRichEdit98.h"

#include "richedit/EditorDocument.h"
#include "richedit/EditorLayout.h"
#include "richedit/FormatConversion.h"
#include "richedit/FormatSweep.h"
#include "richedit/PartCopy.h"
#include "richedit/PasteFilter.h"
#include "richedit/SelectionData.h"
#include "richedit/Zoom.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <memory>
#include <utility>

namespace nib {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QByteArray originOf(const QTextDocument* doc) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(doc));
}

} // namespace

TRichEdit98::TRichEdit98(QWidget* parent) : QTextEdit(parent) {
    // Until the control is first sized its document is not laid out, so that reading into a
    // page before it shows costs no layout; the new document keeps that.
    const QSizeF unsized = document()->pageSize();
    setDocument(new EditorDocument(this));
    document()->setPageSize(unsized);
    lines_ = std::make_unique<LineIndex>(document());
    // A key costs what the paragraphs it touches cost, whatever the document's length.
    document()->setDocumentLayout(new EditorLayout(document()));
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (redraw_)
            emit change();
        else
            changedWhileHidden_ = true;
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit98::onCursorMoved);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEdit98::onCursorMoved);
    viewport()->setMouseTracking(true);
    urls_ = new UrlHighlighter(document());
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] {
                if (redraw_ && !lines_->settled()) emit linesLaidOut();
            });
}

TRichEdit98::~TRichEdit98() {
    // The layout outlives this part of the editor: it must not keep measuring with the zoom.
    if (zoomDevice_) document()->documentLayout()->setPaintDevice(nullptr);
}

bool TRichEdit98::modified() const {
    return document()->isModified();
}
void TRichEdit98::setModified(bool modified) {
    document()->setModified(modified);
}

int TRichEdit98::selStart() const {
    return textCursor().selectionStart();
}
int TRichEdit98::selLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRichEdit98::setSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, textLength()));
    setTextCursor(c);
}

void TRichEdit98::setSelLength(int length) {
    select(selStart(), length);
}

void TRichEdit98::select(int start, int length) {
    const int total = textLength();
    start = std::clamp(start, 0, total);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(std::clamp(start + length, 0, total), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TRichEdit98::selText() const {
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return s;
}

void TRichEdit98::replaceSelection(const QString& text) {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.insertText(text);
    c.endEditBlock();
    setTextCursor(c);
}

bool TRichEdit98::canUndo() const {
    return document()->isUndoAvailable();
}
bool TRichEdit98::canRedo() const {
    return document()->isRedoAvailable();
}

void TRichEdit98::undo() {
    undoing([this] { QTextEdit::undo(); });
}
void TRichEdit98::redo() {
    undoing([this] { QTextEdit::redo(); });
}

void TRichEdit98::undoing(const std::function<void()>& step) {
    const QPoint view(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Links are found again only if the step changed text, not for formats alone: text
    // inserted or removed moves the cursors after it (one is kept at the end for that), or
    // changes the document's length.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const int length = document()->characterCount();
    bool moved = false;
    const QMetaObject::Connection watch = connect(document(), &QTextDocument::cursorPositionChanged,
                                                  this, [&moved] { moved = true; });
    urls_->hold();
    step();
    disconnect(watch);
    urls_->release(moved || document()->characterCount() != length);
    const auto* layout = qobject_cast<const EditorLayout*>(document()->documentLayout());
    if (layout && !layout->reached(textCursor().block())) {
        horizontalScrollBar()->setValue(view.x());
        verticalScrollBar()->setValue(view.y());
    }
}

CharFormat TRichEdit98::selCharFormat() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return charFormatFromQt(currentCharFormat(), document()->defaultFont());
    // A selection reports the attributes of its first character.
    QTextCursor first(document());
    first.setPosition(c.selectionStart() + 1);
    return charFormatFromQt(first.charFormat(), document()->defaultFont());
}

void TRichEdit98::applyToWord(QTextCursor& cursor) const {
    const int pos = cursor.position();
    const QTextDocument* doc = document();
    if (pos == 0 || !isWordChar(doc->characterAt(pos - 1)) || !isWordChar(doc->characterAt(pos)))
        return;
    int start = pos;
    while (start > 0 && isWordChar(doc->characterAt(start - 1)))
        --start;
    int end = pos;
    while (isWordChar(doc->characterAt(end)))
        ++end;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
}

void TRichEdit98::setSelCharFormat(const CharFormat& format, bool wordRule) {
    QTextCursor c = textCursor();
    const QTextCursor original = c;
    if (!c.hasSelection() && wordRule) applyToWord(c);
    const QTextCharFormat f = qtCharFormatFrom(format);
    urls_->hold(); // formats only: the links stay as they are
    c.beginEditBlock();
    if (c.hasSelection()) {
        if (!sweepCharFormat(c, f)) c.mergeCharFormat(f);
        if ((format.mask & CFM_COLOR) && format.autoColor) clearTextColor(c);
    } else {
        QTextCharFormat typing = currentCharFormat();
        typing.merge(f);
        if ((format.mask & CFM_COLOR) && format.autoColor) typing.clearForeground();
        c.setCharFormat(typing);
    }
    c.endEditBlock();
    urls_->release(false);
    if (!original.hasSelection() && c.hasSelection()) {
        // Formatting the word leaves the caret where it was.
        setTextCursor(original);
    } else if (!c.hasSelection()) {
        setTextCursor(c);
        setCurrentCharFormat(c.charFormat());
    }
}

ParaFormat TRichEdit98::paraFormat() const {
    return paraFormatOf(document()->findBlock(selStart()));
}

void TRichEdit98::setParaFormat(const ParaFormat& format) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    urls_->hold(); // formats only: the links stay as they are
    c.beginEditBlock();
    QTextBlock first = document()->findBlock(start);
    QTextBlock last = document()->findBlock(end);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QTextCursor bc(b);
        QTextBlockFormat f = b.blockFormat();
        if (format.mask & PFM_ALIGNMENT) f.setAlignment(qtAlignment(format.alignment));
        applyIndents(f, format, format.mask);
        bc.setBlockFormat(f);
        if (format.mask & PFM_NUMBERING) {
            QTextList* list = b.textList();
            if (format.numbering == PFN_NONE && list) {
                list->remove(b);
                QTextBlockFormat plain = b.blockFormat();
                plain.setIndent(0);
                bc.setBlockFormat(plain);
            } else if (format.numbering != PFN_NONE && !list) {
                QTextListFormat lf;
                lf.setStyle(format.numbering == PFN_BULLET ? QTextListFormat::ListDisc
                                                           : QTextListFormat::ListDecimal);
                QTextBlock prev = b.previous();
                if (prev.isValid() && prev.textList() && b != first)
                    prev.textList()->add(b);
                else
                    bc.createList(lf);
            }
        }
        if (b == last) break;
    }
    c.endEditBlock();
    urls_->release(false);
}

int TRichEdit98::lineFromChar(int position) const {
    return lines_->lineFromChar(position);
}
int TRichEdit98::lineIndex(int line) const {
    return line < 0 ? lines_->lineStart(caretLine()) : lines_->lineStart(line);
}
int TRichEdit98::caretLine() const {
    return lines_->lineFromChar(selStart());
}
int TRichEdit98::lineCount() const {
    return lines_->lineCount();
}

int TRichEdit98::statusLineCount() const {
    const int n = lineCount();
    return document()->lastBlock().length() <= 1 ? std::max(0, n - 1) : n;
}

QString TRichEdit98::text() const {
    return toPlainText();
}
int TRichEdit98::textLength() const {
    return std::max(0, document()->characterCount() - 1);
}

void TRichEdit98::clearAll() {
    clear();
    lines_->invalidateAll();
}

bool TRichEdit98::wordWrap() const {
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit98::setWordWrap(bool on) {
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    showHorizontalScrollBar();
    lines_->invalidateAll();
}

QMimeData* TRichEdit98::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) return QTextEdit::createMimeDataFromSelection();
    return new SelectionData(selection, originOf(document()));
}

void TRichEdit98::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly()) return;
    // A copy made here: its document is at hand, whatever the page it comes from.
    if (const auto* own = qobject_cast<const SelectionData*>(source))
        if (const QTextDocument* part = own->part()) {
            copyPictures(*part, *part, *document());
            insertAtCaret(*part);
            return;
        }
    if (source->hasFormat(SelectionData::kRtf) &&
        source->data(SelectionData::kOrigin) != originOf(document())) {
        streamIn(source->data(SelectionData::kRtf), StreamFormat::Rtf, true);
        return;
    }
    const std::unique_ptr<QMimeData> clean(pasteableCopy(*source));
    if (clean->hasImage() && !clean->hasHtml() && !clean->hasText()) {
        const QImage picture = withinPictureBudget(qvariant_cast<QImage>(clean->imageData()));
        if (!picture.isNull()) insertPicture(picture);
        return;
    }
    if (clean->hasHtml() && acceptRichText()) {
        // Read into a document of the editor's kind, whose lists cost no more than their
        // length (Qt's import of a long list cost its square); as its child, this page
        // answers for the pictures and style sheets the page names.
        EditorDocument part(this);
        part.setUndoRedoEnabled(false);
        part.setHtml(clean->html());
        insertAtCaret(part);
        return;
    }
    QTextEdit::insertFromMimeData(clean.get());
}

void TRichEdit98::insertAtCaret(const QTextDocument& part) {
    QTextCursor c = textCursor();
    insertPart(c, part);
    setTextCursor(c);
    ensureCursorVisible();
}

QVariant TRichEdit98::loadResource(int type, const QUrl& name) {
    // Never empty: the document would then read the name as a local file.
    if (type == QTextDocument::ImageResource) return pastedPicture(name);
    return QString();
}

void TRichEdit98::insertPicture(const QImage& picture) {
    QTextDocument* doc = document();
    QUrl name;
    for (int n = 1; !name.isValid(); ++n) {
        const QUrl candidate(QStringLiteral("nib-picture:%1").arg(n));
        if (doc->resource(QTextDocument::ImageResource, candidate).value<QImage>().isNull())
            name = candidate;
    }
    doc->addResource(QTextDocument::ImageResource, name, picture);

    QTextImageFormat format;
    format.setName(name.toString());
    double width = picture.width();
    double height = picture.height();
    const double page = doc->textWidth() > 0 ? doc->textWidth() - 2 * doc->documentMargin() : 0;
    if (page > 0 && width > page) {
        height = height * page / width;
        width = page;
    }
    format.setWidth(width);
    format.setHeight(height);

    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TRichEdit98::pastePlainText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText() || isReadOnly()) return;
    textCursor().insertText(withoutControlCharacters(data->text()));
    ensureCursorVisible();
}

void TRichEdit98::setAutoUrlDetect(bool on) {
    if (on == autoUrl_) return;
    autoUrl_ = on;
    // Detected links are display formats only: drawing the blocks again removes them.
    urls_->setLinksShown(on);
    urls_->rehighlight();
    viewport()->update();
}

void TRichEdit98::setDecoration(TextDecoration* decoration) {
    urls_->setDecoration(decoration);
    // A new layer draws its blocks itself, a few at a time; removing one clears them all.
    if (!decoration) urls_->rehighlight();
}

void TRichEdit98::redecorate(const QTextBlock& block) {
    redecorate(QList<QTextBlock>{block});
}

void TRichEdit98::redecorate(const QList<QTextBlock>& blocks) {
    if (blocks.isEmpty()) return;
    // One edit block gathers the blocks' relayouts into one. The text did not change, so
    // nobody hears of it (the highlighter would otherwise draw the whole span again).
    const QSignalBlocker quiet(document());
    QTextCursor batch(document());
    batch.beginEditBlock();
    for (const QTextBlock& block : blocks)
        if (block.isValid()) urls_->redraw(block);
    batch.endEditBlock();
}

void TRichEdit98::redecorateAll() {
    urls_->rehighlight();
}

namespace {

// The first paragraph whose bottom lies below y, in document coordinates. Paragraphs the
// background layout has not reached yet count as below: asking for their place would lay
// out everything before them at once.
int firstBlockBelow(const QTextDocument& doc, qreal y) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    int low = 0;
    int high = doc.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const QTextBlock block = doc.findBlockByNumber(mid);
        if (block.layout()->lineCount() > 0 && layout->blockBoundingRect(block).bottom() < y)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

std::pair<int, int> TRichEdit98::visibleBlocks() const {
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    const int first = firstBlockBelow(*document(), top);
    const int last =
        std::min(firstBlockBelow(*document(), bottom) + 1, document()->blockCount() - 1);
    return {first, std::max(first, last)};
}

QString TRichEdit98::linkAt(const QPoint& viewportPos) const {
    const QString anchor = anchorAt(viewportPos);
    if (!anchor.isEmpty() || !autoUrl_) return anchor;
    const QTextCursor c = cursorForPosition(viewportPos);
    const QTextBlock block = c.block();
    const QRect caret = cursorRect(c);
    // Only a point on the text line, not beside or below the text.
    if (!block.isValid() || viewportPos.y() < caret.top() || viewportPos.y() > caret.bottom())
        return {};
    const int inBlock = c.position() - block.position();
    QString link = urlAt(block.text(), inBlock);
    if (link.isEmpty() && inBlock > 0) link = urlAt(block.text(), inBlock - 1);
    return link;
}

void TRichEdit98::onCursorMoved() {
    const QTextCursor c = textCursor();
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_) return;
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    if (redraw_)
        emit selectionChange();
    else
        movedWhileHidden_ = true;
}

void TRichEdit98::setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    viewport()->setUpdatesEnabled(on);
    if (!on) return;
    viewport()->update();
    if (std::exchange(changedWhileHidden_, false)) emit change();
    if (std::exchange(movedWhileHidden_, false)) emit selectionChange();
}

void TRichEdit98::mousePressEvent(QMouseEvent* e) {
    pressedLink_ = e->button() == Qt::LeftButton ? linkAt(e->position().toPoint()) : QString();
    QTextEdit::mousePressEvent(e);
    // A click on the line between two parts of a long table lands in the row below it.
    leaveTableJoint(textCursor().position() - 1, false);
}

void TRichEdit98::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || pressedLink_.isEmpty()) return;
    const QString link = linkAt(e->position().toPoint());
    const bool dragged = textCursor().hasSelection();
    if (link == pressedLink_ && !dragged) emit urlClick(link);
    pressedLink_.clear();
}

void TRichEdit98::mouseMoveEvent(QMouseEvent* e) {
    QTextEdit::mouseMoveEvent(e);
    const bool overLink = !linkAt(e->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TRichEdit98::resizeEvent(QResizeEvent* e) {
    QTextEdit::resizeEvent(e);
    if (wordWrap()) lines_->invalidateAll();
}

} // namespace nib
