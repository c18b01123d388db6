#include "editing/spelling/SpellLayer.h"

#include "editing/spelling/SpellChecker.h"
#include "editing/spelling/WordSplit.h"
#include "richedit/TRichEdit98.h"

#include <QTextBlockUserData>

namespace nib {

namespace {

// Checking time allowed in one turn of the event loop, within typing's per-key budget.
constexpr qint64 kBurstMs = 8;

} // namespace

struct SpellLayer::Result : QTextBlockUserData {
    QString text;
    QString language;
    int generation = -1;
    QList<WordSpan> misspelt;
};

SpellLayer::SpellLayer(TRichEdit98& editor, std::shared_ptr<SpellChecker> checker,
                       const QString& language)
    : QObject(&editor), editor_(editor), checker_(std::move(checker)), language_(language) {
    walker_.setInterval(0);
    connect(&walker_, &QTimer::timeout, this, &SpellLayer::walk);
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
        editor_.redecorateAll();
    }
}

void SpellLayer::recheck() {
    if (enabled_) startWalk();
}

const SpellLayer::Result* SpellLayer::upToDate(const QTextBlock& block, const QString& text) const {
    const auto* r = static_cast<const Result*>(block.userData());
    if (r && r->generation == checker_->generation() && r->language == language_ && r->text == text)
        return r;
    return nullptr;
}

const SpellLayer::Result* SpellLayer::check(QTextBlock block, const QString& text) {
    auto* r = new Result;
    r->text = text;
    r->language = language_;
    r->generation = checker_->generation();
    for (const WordSpan& w : splitWords(text))
        if (!checker_->isCorrect(language_, QStringView(text).mid(w.start, w.length)))
            r->misspelt.append(w);
    block.setUserData(r); // the block owns it
    return r;
}

QList<QTextLayout::FormatRange> SpellLayer::decorate(const QTextBlock& block, const QString& text) {
    if (!enabled_) return {};
    const Result* r = upToDate(block, text);
    if (!r) {
        if (!burstOpen_) {
            burstOpen_ = true;
            burst_.start();
            QTimer::singleShot(0, this, [this] { burstOpen_ = false; });
        }
        if (burst_.elapsed() >= kBurstMs) {
            // Left for the background pass, which draws the block again once checked.
            if (!walker_.isActive()) startWalk();
            return {};
        }
        r = check(block, text);
    }
    QList<QTextLayout::FormatRange> ranges;
    const QTextCharFormat f = underlineFormat();
    for (const WordSpan& w : r->misspelt)
        ranges.append({static_cast<int>(w.start), static_cast<int>(w.length), f});
    return ranges;
}

void SpellLayer::startWalk() {
    // From the first paragraph on screen down to the end, then from the top.
    const QTextBlock first = editor_.cursorForPosition(QPoint(0, 0)).block();
    walkNext_ = first.isValid() ? first.blockNumber() : 0;
    walkLeft_ = editor_.document()->blockCount();
    walker_.start();
}

void SpellLayer::walk() {
    QElapsedTimer spent;
    spent.start();
    QTextDocument* doc = editor_.document();
    while (walkLeft_ > 0 && spent.elapsed() < kBurstMs) {
        if (walkNext_ >= doc->blockCount()) walkNext_ = 0;
        QTextBlock block = doc->findBlockByNumber(walkNext_);
        ++walkNext_;
        --walkLeft_;
        const QString text = block.text();
        const Result* r = upToDate(block, text);
        // A block already checked needs drawing again only when it has something to show
        // (checking switched back on).
        if (r && r->misspelt.isEmpty()) continue;
        if (!r) check(block, text);
        editor_.redecorate(block);
    }
    if (walkLeft_ <= 0) walker_.stop();
}

std::optional<Misspelling> SpellLayer::misspellingAt(int position) {
    if (!enabled_) return std::nullopt;
    const QTextBlock block = editor_.document()->findBlock(position);
    if (!block.isValid()) return std::nullopt;
    const QString text = block.text();
    const Result* r = upToDate(block, text);
    if (!r) r = check(block, text);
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
