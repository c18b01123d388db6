// Find, find next and replace through the two modeless dialogs.
#include "tests/editing/EditingFixture.h"

#include "editing/FindDialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace nib::test {
namespace {

class SearchTest : public EditingTest {
protected:
    // document() starts the form when needed, so it runs before makeSearchDialogs is called on
    // form.
    TRichEdit98& withDialogs(const QString& text) {
        TRichEdit98& e = document(text);
        form->makeSearchDialogs();
        return e;
    }
    // Fills both boxes of the replace dialog, then clicks Replace All when all is set and Replace
    // otherwise.
    void replace(const QString& what, const QString& by, bool all) {
        form->ReplaceDialog1->setFindText(what);
        form->ReplaceDialog1->setReplaceText(by);
        (all ? form->ReplaceDialog1->replaceAllButton() : form->ReplaceDialog1->replaceButton())
            ->click();
    }
};

// From caret 9 in "abc xyz abc" no match starts later, since the last one starts at 8. The failed
// search beeps once and leaves an empty selection at 0. The next search then finds 0 to 3 and then
// 8, without another beep.
TEST_F(SearchTest, FailedSearchBeepsAndPutsTheCaretAtTheTop) {
    TRichEdit98& e = withDialogs(QStringLiteral("abc xyz abc"));
    form->FindDialog1->setFindText(QStringLiteral("abc"));
    e.setSelStart(9);
    form->Suivant1->trigger();
    EXPECT_EQ(prompter().beeps, 1);
    EXPECT_EQ(e.selStart(), 0);
    EXPECT_EQ(e.selLength(), 0);
    form->Suivant1->trigger(); // from the top again
    EXPECT_EQ(e.selStart(), 0);
    EXPECT_EQ(e.selLength(), 3);
    form->Suivant1->trigger();
    EXPECT_EQ(e.selStart(), 8);
    EXPECT_EQ(prompter().beeps, 1);
}

// Starting at 2, the search skips the match at 0 and selects the one at 4, even though the up
// button is checked.
TEST_F(SearchTest, DirectionUpIsShownButTheSearchRunsDown) {
    TRichEdit98& e = withDialogs(QStringLiteral("abc abc"));
    form->FindDialog1->setFindText(QStringLiteral("abc"));
    form->FindDialog1->upButton()->setChecked(true);
    e.setSelStart(2);
    form->FindDialog1->findButton()->click();
    EXPECT_EQ(e.selStart(), 4);
}

// With both options on, "Chat" at 0 fails on case and "chaton" at 5 fails on whole word, leaving
// "chat" at 12.
TEST_F(SearchTest, WholeWordAndMatchCaseOptions) {
    TRichEdit98& e = withDialogs(QStringLiteral("Chat chaton chat"));
    form->FindDialog1->setFindText(QStringLiteral("chat"));
    form->FindDialog1->setOptions(true, true);
    form->FindDialog1->findButton()->click();
    EXPECT_EQ(e.selStart(), 12);
}

// The caret at 1 skips the a at 0. Each later a becomes aa once, with the inserted text not
// searched again, and the loop ends on a failing search that beeps and returns the caret to 0.
TEST_F(SearchTest, ReplaceAllDoublesEveryMatchAfterTheCaretOnce) {
    TRichEdit98& e = withDialogs(QStringLiteral("a b a c a"));
    e.setSelStart(1);
    replace(QStringLiteral("a"), QStringLiteral("aa"), true);
    EXPECT_EQ(e.text(), QStringLiteral("a b aa c aa"));
    EXPECT_EQ(prompter().beeps, 1); // it ends with the failing search
    EXPECT_EQ(e.selStart(), 0);
    // Everything is back on afterwards.
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_TRUE(form->Nouveau1->isEnabled());
    EXPECT_TRUE(e.redraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->PageControl1->activeCaption().endsWith(QLatin1Char('*')));
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    // The filter only counts; returning false lets each paint event through to the widget.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(SearchTest, LongReplaceAllLetsEventsThroughButNeitherRepaintsNorRestarts) {
    // Long enough for the loop to let events through while it runs.
    QString text;
    // 20 000 copies of "a b " give 80 000 characters and 20 000 matches.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("a b ");
    TRichEdit98& e = withDialogs(text);
    PaintCounter counter;
    e.viewport()->installEventFilter(&counter);
    bool clickedWhileRunning = false;
    int paintsWhileRunning = -1;
    // The zero-delay timer can fire only while events are processed. Finding the menu bar disabled
    // shows it fired inside the running replace loop, where it records the paint count and clicks
    // Replace All a second time.
    QTimer::singleShot(0, form.get(), [&] {
        if (form->menuBar()->isEnabled()) return;
        clickedWhileRunning = true;
        paintsWhileRunning = counter.paints;
        form->ReplaceDialog1->replaceAllButton()->click(); // a second one is ignored
    });
    replace(QStringLiteral("a"), QStringLiteral("aa"), true);
    EXPECT_LE(counter.paints, 3); // painted again at the end, not per replacement
    processEvents();
    ASSERT_TRUE(clickedWhileRunning);
    EXPECT_EQ(paintsWhileRunning, 0);
    // Every a doubled exactly once shows the second click started no second pass.
    EXPECT_EQ(e.text(), QString(text).replace(QLatin1Char('a'), QStringLiteral("aa")));
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_TRUE(e.redraw());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    e.viewport()->removeEventFilter(&counter);
}

// A single replace and a replace-all of two matches each undo in one step: the first undo restores
// both x, the second the first one.
TEST_F(SearchTest, EachReplaceIsOneUndoStep) {
    TRichEdit98& e = withDialogs(QStringLiteral("x x x"));
    replace(QStringLiteral("x"), QStringLiteral("y"), false);
    replace(QStringLiteral("x"), QStringLiteral("z"), true);
    EXPECT_EQ(e.text(), QStringLiteral("y z z"));
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("y x x"));
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("x x x"));
}

// No selection matches, so one click finds the abc at 2, replaces it and leaves an empty selection
// at 3, right after the Z; the later abc is untouched.
TEST_F(SearchTest, ReplaceOnANonMatchFindsAndReplacesTheNextInOneClick) {
    TRichEdit98& e = withDialogs(QStringLiteral("x abc abc"));
    replace(QStringLiteral("abc"), QStringLiteral("Z"), false);
    EXPECT_EQ(e.text(), QStringLiteral("x Z abc"));
    EXPECT_EQ(e.selStart(), 3);
    EXPECT_EQ(e.selLength(), 0);
}

// The selected "ABC" is not taken as a match for "abc", so the replace moves on to the abc at 4.
TEST_F(SearchTest, ReplaceComparesTheSelectionWithCase) {
    TRichEdit98& e = withDialogs(QStringLiteral("ABC abc"));
    e.select(0, 3);
    replace(QStringLiteral("abc"), QStringLiteral("Z"), false);
    EXPECT_EQ(e.text(), QStringLiteral("ABC Z"));
}

// A 30-character selection leaves the previous search text in place, while 29 characters are
// copied in. The replace dialog takes the selection the same way.
TEST_F(SearchTest, SelectionsUnderThirtyCharactersBecomeTheSearchText) {
    const QString thirty(30, QLatin1Char('m'));
    TRichEdit98& e = withDialogs(thirty);
    form->FindDialog1->setFindText(QStringLiteral("avant"));
    e.select(0, 30);
    form->Chercher2->trigger();
    EXPECT_EQ(form->FindDialog1->findText(), QStringLiteral("avant"));
    e.select(0, 29);
    form->Chercher2->trigger();
    EXPECT_EQ(form->FindDialog1->findText(), QString(29, QLatin1Char('m')));
    EXPECT_TRUE(form->FindDialog1->isVisible());
    e.select(0, 5);
    form->Remplacer1->trigger();
    EXPECT_EQ(form->ReplaceDialog1->findText(), QStringLiteral("mmmmm"));
}

// Find next in the replace dialog selects "deux" at 3 and copies its text to the find dialog.
// Suivant1 is then enabled and continues to the match at 11.
TEST_F(SearchTest, FindNextOfTheReplaceDialogSharesItsTextWithFindNext) {
    TRichEdit98& e = withDialogs(QStringLiteral("un deux un deux"));
    form->FindDialog1->setOptions(false, false);
    form->ReplaceDialog1->setFindText(QStringLiteral("deux"));
    form->ReplaceDialog1->findButton()->click();
    EXPECT_EQ(e.selStart(), 3);
    EXPECT_EQ(form->FindDialog1->findText(), QStringLiteral("deux"));
    form->Chercher1Click();
    EXPECT_TRUE(form->Suivant1->isEnabled());
    form->Suivant1->trigger();
    EXPECT_EQ(e.selStart(), 11);
}

// With no search text, both find-next commands stay disabled.
TEST_F(SearchTest, NextIsDisabledWhileThereIsNoSearchText) {
    withDialogs(QStringLiteral("abc"));
    form->Chercher1Click();
    EXPECT_FALSE(form->Suivant1->isEnabled());
    EXPECT_FALSE(form->FindDialog1->findButton()->isEnabled());
}

} // namespace
} // namespace nib::test
