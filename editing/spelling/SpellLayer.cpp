#include "editing/spelling/SpellLayer.h"

#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/WordSplit.h"
#include "richedit/TRichEdit98.h"

#include <QScrollBar>
#include <QTextBlockUserData>

namespace nib {

namespace {

// Checking time allowed in one turn of the event loop, within typing's per-key budget.
constexpr qint64 kBurstMs = 8;

} // namespace

struct SpellLayer::Result : QTextBlockUserData {
    // The text checked, known by its length and hash: a copy would double the document.
    qsizetype textLength = 0;
    size_t textHash = 0;
    QString language;
    int generation = -1;
    QList<WordSpan> misspelt;
    int drawnIn = -1;             // the layer's drawing round in which these were drawn
    bool staleUnderlines = false; // an earlier result's underlines are still drawn
};

SpellLayer::SpellLayer(TRichEdit98& editor, std::shared_ptr<SpellChecker> checker,
                       const QString& language)
    : QObject(&editor), editor_(editor), checker_(std::move(checker)), language_(language) {
    walker_.setInterval(0);
    connect(&walker_, &QTimer::timeout, this, &SpellLayer::walk);
    resume_.setSingleShot(true);
    resume_.setInterval(kResumeAfterEditMs);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (enabled_ && walkLeft_ > 0) walker_.start();
    });
    connect(editor_.document(), &QTextDocument::contentsChange, this, &SpellLayer::edited);
    connect(editor_.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellLayer::scheduleDrawVisible);
    editor_.viewport()->installEventFilter(this);
    editor_.setDecoration(this);
    startWalk();
}

// The editor owns the layer and goes first; it must not be called back from here.
SpellLayer::~SpellLayer() = default;

QTextCharFormat SpellLayer::underlineFormat() {
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    f.setUnderlineColor(QColor(255, 0, 0));
    return f;
}

void SpellLayer::setLanguage(const QString& language) {
    if (language == language_) return;
    language_ = language;
    startWalk();
}

void SpellLayer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) {
        startWalk();
    } else {
        walker_.stop();
        resume_.stop();
        editor_.redecorateAll();
        ++drawing_;
    }
}

void SpellLayer::recheck() {
    if (enabled_) startWalk();
}

// What every empty paragraph checked for the first time shares: nothing to check, nothing
// drawn before.
SpellLayer::Result* SpellLayer::emptyResult() {
    static Result empty;
    empty.drawnIn = -1;
    empty.staleUnderlines = false;
    return &empty;
}

SpellLayer::Result* SpellLayer::upToDate(const QTextBlock& block, const QString& text) const {
    auto* r = static_cast<Result*>(block.userData());
    if (!r && text.isEmpty()) return emptyResult();
    if (r && r->generation == checker_->generation() && r->language == language_ &&
        r->textLength == text.size() && r->textHash == qHash(text))
        return r;
    return nullptr;
}

SpellLayer::Result* SpellLayer::check(QTextBlock block, const QString& text) {
    const auto* old = static_cast<const Result*>(block.userData());
    auto* r = new Result;
    r->staleUnderlines =
        old && ((old->drawnIn == drawing_ && !old->misspelt.isEmpty()) || old->staleUnderlines);
    r->textLength = text.size();
    r->textHash = qHash(text);
    r->language = language_;
    r->generation = checker_->generation();
    for (const WordSpan& w : splitWords(text))
        if (!checker_->isCorrect(language_, QStringView(text).mid(w.start, w.length)))
            r->misspelt.append(w);
    block.setUserData(r); // the block owns it
    return r;
}

SpellLayer::Result* SpellLayer::current(const QTextBlock& block) {
    const QString text = block.text();
    Result* r = upToDate(block, text);
    return r ? r : check(block, text);
}

bool SpellLayer::needsDrawing(const Result& r) const {
    return r.drawnIn != drawing_ && (!r.misspelt.isEmpty() || r.staleUnderlines);
}

QList<QTextLayout::FormatRange> SpellLayer::decorate(const QTextBlock& block, const QString& text) {
    if (!enabled_) return {};
    Result* r = upToDate(block, text);
    if (!r) {
        if (!burstOpen_) {
            burstOpen_ = true;
            burst_.start();
            QTimer::singleShot(0, this, [this] {
                burstOpen_ = false;
                burstWalkAsked_ = false;
            });
        }
        if (burst_.elapsed() >= kBurstMs) {
            // Left for the background pass, which draws the block again once checked.
            if (auto* old = static_cast<Result*>(block.userData())) {
                old->drawnIn = -1;
                old->staleUnderlines = false;
            }
            // Once a turn: a new walk starts from the paragraphs on screen, which is
            // worth finding once, not for each paragraph drawn.
            if (!burstWalkAsked_ && !walker_.isActive()) startWalk();
            burstWalkAsked_ = true;
            return {};
        }
        r = check(block, text);
    }
    r->drawnIn = drawing_;
    r->staleUnderlines = false;
    QList<QTextLayout::FormatRange> ranges;
    const QTextCharFormat f = underlineFormat();
    for (const WordSpan& w : r->misspelt)
        ranges.append({static_cast<int>(w.start), static_cast<int>(w.length), f});
    return ranges;
}

void SpellLayer::startWalk() {
    // From the first paragraph on screen down to the end, then from the top.
    walkNext_ = editor_.visibleBlocks().first;
    walkLeft_ = editor_.document()->blockCount();
    if (!resume_.isActive()) walker_.start();
}

void SpellLayer::edited() {
    if (!walker_.isActive() && !resume_.isActive()) return;
    walker_.stop();
    resume_.start();
}

void SpellLayer::walk() {
    QElapsedTimer spent;
    spent.start();
    QTextDocument* doc = editor_.document();
    QList<QTextBlock> draw;
    const auto [firstShown, lastShown] = editor_.visibleBlocks();
    while (walkLeft_ > 0 && spent.elapsed() < kBurstMs) {
        if (walkNext_ >= doc->blockCount()) walkNext_ = 0;
        const QTextBlock block = doc->findBlockByNumber(walkNext_);
        ++walkNext_;
        --walkLeft_;
        // Paragraphs off screen are only checked: they are drawn when they come into view.
        const bool shown = walkNext_ - 1 >= firstShown && walkNext_ - 1 <= lastShown;
        if (needsDrawing(*current(block)) && shown) draw.append(block);
    }
    editor_.redecorate(draw);
    if (walkLeft_ <= 0) walker_.stop();
}

void SpellLayer::drawVisible() {
    drawVisiblePending_ = false;
    if (!enabled_) return;
    const auto [first, last] = editor_.visibleBlocks();
    if (first < 0) return;
    QList<QTextBlock> draw;
    for (QTextBlock b = editor_.document()->findBlockByNumber(first);
         b.isValid() && b.blockNumber() <= last; b = b.next())
        if (needsDrawing(*current(b))) draw.append(b);
    editor_.redecorate(draw);
}

void SpellLayer::scheduleDrawVisible() {
    if (drawVisiblePending_ || !enabled_) return;
    drawVisiblePending_ = true;
    QTimer::singleShot(0, this, &SpellLayer::drawVisible);
}

bool SpellLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_.viewport() && event->type() == QEvent::Resize) scheduleDrawVisible();
    return QObject::eventFilter(watched, event);
}

std::optional<Misspelling> SpellLayer::misspellingAt(int position) {
    if (!enabled_) return std::nullopt;
    const QTextBlock block = editor_.document()->findBlock(position);
    if (!block.isValid()) return std::nullopt;
    const QString text = block.text();
    const Result* r = current(block);
    const int offset = position - block.position();
    for (const WordSpan& w : r->misspelt) {
        // The caret just after a word still points at it.
        if (offset >= w.start && offset <= w.start + w.length)
            return Misspelling{block.position() + static_cast<int>(w.start),
                               static_cast<int>(w.length), text.mid(w.start, w.length), language_};
    }
    return std::nullopt;
}

} // namespace nib
