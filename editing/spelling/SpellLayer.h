#pragma once
// The wavy red underline under misspelt words of one editor. Display only: the formats live
// in the layout, so the document, its modified flag and what is written never change.
// A changed paragraph is checked at once; a whole document (opening, a switch of language)
// is checked a little at a time from the visible paragraphs on, so typing never waits.
// Underlines are drawn for the paragraphs on screen, and for the others when they come
// into view: drawing a paragraph lays out every paragraph after it again.

#include "richedit/UrlDetection.h"

#include <QObject>
#include <QTextBlock>
#include <QTimer>

#include <QElapsedTimer>

#include <memory>
#include <optional>
#include <utility>

namespace nib {

class SpellChecker;
class TRichEdit98;

// A word of the text that the dictionary does not know, in document positions.
struct Misspelling {
    int start = 0;
    int length = 0;
    QString word;
    QString language;
};

class SpellLayer : public QObject, public TextDecoration {
    Q_OBJECT
public:
    // Draws on editor, which owns the layer; the checker is shared by every page.
    SpellLayer(TRichEdit98& editor, std::shared_ptr<SpellChecker> checker, const QString& language);
    ~SpellLayer() override;

    QString language() const { return language_; }
    void setLanguage(const QString& language);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Results cached before the checker's word lists changed are checked again.
    void recheck();

    // The misspelt word covering a document position, if any.
    std::optional<Misspelling> misspellingAt(int position);
    // Whether the whole document has been checked since the last change of settings.
    bool idle() const { return !walker_.isActive() && !resume_.isActive(); }

    // How long after the last edit the background check goes on: while the user types,
    // only the paragraphs typed in are checked, each key leaving the rest of its frame free.
    static constexpr int kResumeAfterEditMs = 400;

    QList<QTextLayout::FormatRange> decorate(const QTextBlock& block, const QString& text) override;

    static QTextCharFormat underlineFormat();

private:
    struct Result;
    static Result* emptyResult();
    Result* upToDate(const QTextBlock& block, const QString& text) const;
    Result* check(QTextBlock block, const QString& text);
    Result* current(const QTextBlock& block);
    bool needsDrawing(const Result& r) const;
    void startWalk();
    void walk();
    void edited();
    // Draws the paragraphs on screen whose underlines are not drawn yet.
    void drawVisible();
    void scheduleDrawVisible();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TRichEdit98& editor_;
    std::shared_ptr<SpellChecker> checker_;
    QString language_;
    bool enabled_ = true;
    QElapsedTimer burst_; // time spent checking in this turn of the event loop
    bool burstOpen_ = false;
    bool burstWalkAsked_ = false; // a walk was asked for in this turn
    QTimer walker_;
    QTimer resume_; // the walk paused by typing
    int walkNext_ = 0;
    int walkLeft_ = 0;
    int drawing_ = 0; // raised when every underline was wiped (checking switched off)
    bool drawVisiblePending_ = false;
};

} // namespace nib
