// Character formatting from the toolbar, the context menu, the size box and the dialogs.
#include "tests/editing/EditingFixture.h"

#include "editing/FormatCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace nib::test {
namespace {

using CharFormattingTest = EditingTest;

// Positions 3 to 5 hold "mot". With the caret at 4 and no selection, bold spreads to exactly those
// three characters, and the caret and the empty selection come back afterwards.
TEST_F(CharFormattingTest, StyleWithCaretInsideAWordFormatsTheWholeWord) {
    TRichEdit98& e = document(QStringLiteral("un mot ici"));
    e.setSelStart(4); // between "m" and "ot"
    form->boldbutton->trigger();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(boldAt(e, i), i >= 3 && i < 6) << i;
    EXPECT_EQ(e.selStart(), 4);
    EXPECT_EQ(e.selLength(), 0);
}

// Between the two spaces of "un  mot" there is no word, so no existing character turns bold. The
// bold goes to the text typed next: "x" at index 3 is bold, while "m", now at index 5, stays
// plain.
TEST_F(CharFormattingTest, StyleWithCaretBetweenSpacesFormatsOnlyTheNextTypedText) {
    TRichEdit98& e = document(QStringLiteral("un  mot"));
    e.setSelStart(3);
    form->boldbutton->trigger();
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(boldAt(e, i)) << i;
    e.setFocus();
    QTest::keyClicks(&e, QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("un x mot"));
    EXPECT_TRUE(boldAt(e, 3));
    EXPECT_FALSE(boldAt(e, 5));
}

TEST_F(CharFormattingTest, PartlyItalicSelectionEndsUniformAfterBold) {
    TRichEdit98& e = document(QStringLiteral("abcdef"));
    e.select(3, 3);
    CharFormat italic;
    italic.mask = CFM_ITALIC;
    italic.styles = fsItalic;
    e.setSelCharFormat(italic);
    e.select(0, 6); // first half upright, second italic
    // select(3, 3) made "def" italic, so the six selected characters mix styles when the form is
    // told of the selection. After bold, every character must be bold and share the first
    // character's italic state, whichever it is.
    form->EditorSelectionChange(&e);
    form->boldbutton->trigger();
    const bool firstItalic = formatAt(e, 0).fontItalic();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(boldAt(e, i)) << i;
        EXPECT_EQ(formatAt(e, i).fontItalic(), firstItalic) << i;
    }
}

TEST_F(CharFormattingTest, ContextMenuSubscriptClearsSuperscriptFirst) {
    TRichEdit98& e = document(QStringLiteral("x2"));
    e.select(1, 1);
    writeVertical(e, VerticalPosition::Superscript);
    // The first press on superscript text only clears it to None. A second press is needed to
    // reach subscript, and superscript pressed on subscript text clears it again.
    form->Indice1->trigger();
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::None);
    form->Indice1->trigger();
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::Subscript);
    form->Exposant1->trigger();
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::None);
}

// The two toolbar buttons act as an exclusive pair: pressing superscript raises subscript and
// changes the position directly, with no clearing step.
TEST_F(CharFormattingTest, PositionButtonsReleaseEachOther) {
    TRichEdit98& e = document(QStringLiteral("H2O"));
    e.select(1, 1);
    form->indiceButton->trigger();
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::Subscript);
    form->expoButton->trigger();
    EXPECT_FALSE(form->indiceButton->isChecked());
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::Superscript);
    form->expoButton->trigger(); // the one down: both up, position none
    EXPECT_FALSE(form->expoButton->isChecked());
    EXPECT_FALSE(form->indiceButton->isChecked());
    EXPECT_EQ(e.selCharFormat().vertical, VerticalPosition::None);
}

TEST_F(CharFormattingTest, SizeBoxShowsWholePointsAndWritesOnlyRealChanges) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    e.select(0, 5);
    CharFormat size;
    size.mask = CFM_SIZE;
    size.heightTwips = 210; // 10.5 points
    e.setSelCharFormat(size);
    // The undo count is taken before the refresh. The check below then proves that showing 210
    // twips (10.5 points) as "10" writes nothing back to the text.
    const int undoSteps = e.document()->availableUndoSteps();
    form->EditorSelectionChange(&e);
    EXPECT_EQ(form->FontSize->text(), QStringLiteral("10"));
    EXPECT_EQ(e.selCharFormat().heightTwips, 210);
    EXPECT_EQ(e.document()->availableUndoSteps(), undoSteps);

    form->FontSize->setText(QStringLiteral("14"));
    // 14 points times 20 is 280 twips.
    EXPECT_EQ(e.selCharFormat().heightTwips, 280);
    form->FontSize->setText(QStringLiteral("0")); // stepped down to 0: a height of 0
    EXPECT_EQ(e.selCharFormat().heightTwips, 0);
}

TEST_F(CharFormattingTest, SizeTextThatIsNoIntegerShowsTheErrorAndChangesNothing) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    e.select(0, 5);
    const int before = e.selCharFormat().heightTwips;
    // OK is queued for the error box. The non-integer "1a" leaves the height untouched and stays
    // in the box as typed.
    prompter().then(Answer::button_(ButtonOk));
    form->FontSize->setText(QStringLiteral("1a"));
    EXPECT_EQ(prompter().messages(),
              QStringList{QStringLiteral("'1a' n'est pas une valeur entière correcte")});
    EXPECT_EQ(e.selCharFormat().heightTwips, before);
    EXPECT_EQ(form->FontSize->text(), QStringLiteral("1a"));
}

TEST_F(CharFormattingTest, ColourButtonLeavesAnExplicitColourTheFontDialogKeepsAutomatic) {
    TRichEdit98& e = document(QStringLiteral("abc def"));
    e.selectAll();
    // The whole text starts in the automatic colour, as the assertion below confirms for "abc".
    writeTextColor(e, windowTextColor(), true);
    e.select(0, 3);
    ASSERT_TRUE(e.selCharFormat().autoColor);
    prompter().then(Answer::color_(windowTextColor()));
    // Picking a colour equal to the window text colour still stores it explicitly, which clears
    // autoColor.
    form->ToolButton6->trigger();
    EXPECT_FALSE(e.selCharFormat().autoColor);
    EXPECT_EQ(e.selCharFormat().color.rgb(), windowTextColor().rgb());

    e.select(4, 3);
    const CharFormat before = e.selCharFormat();
    Answer same;
    // The font dialog returns the same face, size and window text colour. For "def" that leaves
    // autoColor on, and cancelling the dialog on "abc" keeps its explicit colour.
    same.font = FontChoice{QFont(before.faceName, before.sizePoints()), windowTextColor()};
    prompter().then(same);
    form->Police1->trigger();
    EXPECT_TRUE(e.selCharFormat().autoColor);
    EXPECT_EQ(e.selCharFormat().faceName, before.faceName);

    e.select(0, 3);
    prompter().then(Answer::cancel());
    form->Police1->trigger();
    EXPECT_FALSE(e.selCharFormat().autoColor);
}

TEST_F(CharFormattingTest, HighlightUsesTheColourOfTheLastContextMenu) {
    TRichEdit98& e = document(QStringLiteral("abc"));
    e.select(0, 3);
    prompter().then(Answer::color_(QColor(255, 255, 0)));
    // The yellow chosen for the highlight is what the next context menu puts back in
    // ColorDialog1Color.
    form->surlignButton->trigger();
    EXPECT_EQ(e.selCharFormat().backColor, QColor(255, 255, 0));
    form->PopupMenu1Popup();
    EXPECT_EQ(form->ColorDialog1Color, QColor(255, 255, 0));
}

TEST_F(CharFormattingTest, CommandsWithoutADocumentOnlyChangeTheButtons) {
    start();
    // Pages are removed until no editor is active. The size text "x" would otherwise raise the
    // integer error, so an empty prompter log shows the commands reached no document.
    while (form->activeEditor())
        form->PageControl1->removePage(form->activePage());
    form->boldbutton->trigger();
    form->FontSize->setText(QStringLiteral("x"));
    EXPECT_TRUE(prompter().asked.empty());
}

} // namespace
} // namespace nib::test
