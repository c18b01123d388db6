// Alignment, bullets and the ruler's indents.
#include "tests/editing/EditingFixture.h"

#include "editing/Trruler.h"

#include <QAction>
#include <QTextBlock>

namespace nib::test {
namespace {

using ParagraphTest = EditingTest;

// paraFormat reports the paragraph at the caret, so this moves the caret to the block's first
// position, reads the format, then puts the caret start back. The const_cast is there because
// setSelStart is not const.
ParaFormat paraAt(const TRichEdit98& e, int block) {
    TRichEdit98& editable = const_cast<TRichEdit98&>(e);
    const int keep = e.selStart();
    editable.setSelStart(e.document()->findBlockByNumber(block).position());
    const ParaFormat p = e.paraFormat();
    editable.setSelStart(keep);
    return p;
}

// The ruler counts in points, with 4 points before the first-line marker and 7 before the right
// one, and 1 point is 20 twips. First 2 gives (2 - 4) × 20 = -40, left 10 gives an offset of 200,
// and right 5 gives (5 - 7) × 20 = -40. The third paragraph, outside the selection, keeps offset
// 0.
TEST_F(ParagraphTest, RulerWritesTheThreeIndentsWithItsOffsetsToEveryParagraph) {
    TRichEdit98& e = document(QStringLiteral("un\ndeux\ntrois"));
    e.select(0, 6);                      // the first two paragraphs
    form->rruler1->setIndents(2, 10, 5); // below the offsets: negative indents
    emit form->rruler1->tabChange(Trruler::Marker::Right, 5);
    for (int b : {0, 1}) {
        const ParaFormat p = paraAt(e, b);
        EXPECT_EQ(p.startIndentTwips, -40) << b;
        EXPECT_EQ(p.offsetTwips, 200) << b;
        EXPECT_EQ(p.rightIndentTwips, -40) << b;
    }
    EXPECT_EQ(paraAt(e, 2).offsetTwips, 0);
}

// 250 twips is 12.5 points, shown as 12 + 4 = 16 on the ruler. Moving only the right marker to 27
// writes all three values back from the ruler's whole points, so the start becomes (16 - 4) × 20 =
// 240 and the right indent (27 - 7) × 20 = 400.
TEST_F(ParagraphTest, MovingOneMarkerRewritesTheOthersFromTheRuler) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    ParaFormat fractional;
    fractional.mask = PFM_STARTINDENT;
    fractional.startIndentTwips = 250; // 12.5 points
    e.setParaFormat(fractional);
    form->EditorSelectionChange(&e);
    EXPECT_EQ(form->rruler1->firstIndent(), 16); // 12 + 4
    EXPECT_EQ(form->rruler1->rightIndent(), 7);
    form->rruler1->setIndents(form->rruler1->firstIndent(), form->rruler1->leftIndent(), 27);
    emit form->rruler1->tabChange(Trruler::Marker::Right, 27);
    const ParaFormat p = e.paraFormat();
    EXPECT_EQ(p.startIndentTwips, 240); // the fraction is gone
    EXPECT_EQ(p.rightIndentTwips, 400);
}

TEST_F(ParagraphTest, AlignmentFromMenuAndToolbar) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    form->Centr1->trigger();
    EXPECT_EQ(e.paraFormat().alignment, Alignment::Center);
    form->droitButton->trigger();
    EXPECT_EQ(e.paraFormat().alignment, Alignment::Right);
    form->droitButton->trigger(); // already down: stays down, same alignment
    EXPECT_TRUE(form->droitButton->isChecked());
    EXPECT_EQ(e.paraFormat().alignment, Alignment::Right);
    // alignClick brings the menu ticks in line with the paragraph, so Droite1 ends up checked.
    form->alignClick();
    EXPECT_TRUE(form->Droite1->isChecked());
}

TEST_F(ParagraphTest, JustifiedParagraphLeavesTicksAndButtonsAsTheyWere) {
    TRichEdit98& e = document(QStringLiteral("texte"));
    form->Centr1->trigger();
    form->alignClick();
    form->EditorSelectionChange(&e);
    ParaFormat justify;
    justify.mask = PFM_ALIGNMENT;
    justify.alignment = Alignment::Justify;
    // Justify has no menu entry or button here, so the previous Center tick and button stay as
    // they were.
    e.setParaFormat(justify);
    form->alignClick();
    form->EditorSelectionChange(&e);
    EXPECT_TRUE(form->Centr1->isChecked());
    EXPECT_TRUE(form->centrerButton->isChecked());
}

TEST_F(ParagraphTest, BulletsToggleAndOtherNumberingIsRemoved) {
    TRichEdit98& e = document(QStringLiteral("un\ndeux"));
    form->Puces1->trigger();
    EXPECT_EQ(e.paraFormat().numbering, PFN_BULLET);
    form->Format1Click();
    EXPECT_TRUE(form->Puces1->isChecked());
    form->Puces1->trigger();
    EXPECT_EQ(e.paraFormat().numbering, PFN_NONE);

    ParaFormat numbered;
    numbered.mask = PFM_NUMBERING;
    numbered.numbering = PFN_ARABIC;
    e.setParaFormat(numbered);
    form->Format1Click();
    EXPECT_FALSE(form->Puces1->isChecked());
    // With other numbering in place, the bullet command removes it instead of turning it into
    // bullets.
    form->Puces1->trigger();
    EXPECT_EQ(e.paraFormat().numbering, PFN_NONE);

    form->numberbutton->trigger();
    EXPECT_EQ(e.paraFormat().numbering, PFN_BULLET);
    form->numberbutton->trigger();
    EXPECT_EQ(e.paraFormat().numbering, PFN_NONE);
}

} // namespace
} // namespace nib::test
