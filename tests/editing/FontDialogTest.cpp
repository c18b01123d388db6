// "Format > Police" through Qt's real font dialog: it shows the selection's own face and
// size, and OK changes only what the user changed, as one undo step.
#include "editing/FontDialogChoice.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/ModalDialogDriver.h"

#include <QAction>
#include <QFontDialog>

namespace nib::test {
namespace {

class FontDialogTest : public EditingTest {
protected:
    // Police1 with the real dialog in place of the scripted answers.
    void runWithRealDialog(std::function<void(QFontDialog&)> act) {
        ModalDialogDriver<QFontDialog> driver(std::move(act));
        std::unique_ptr<Prompter> scripted = installPrompter(makeQtPrompter());
        form->Police1->trigger();
        installPrompter(std::move(scripted));
        ASSERT_TRUE(driver.ran());
    }
};

TEST_F(FontDialogTest, ShowsTheRegularFaceAndOkUnchangedChangesNothing) {
    TRichEdit98& e = document(QStringLiteral("un mot simple"));
    e.select(3, 3);
    const CharFormat before = e.selCharFormat();
    ASSERT_EQ(before.styles, 0u);
    const int undoSteps = e.document()->availableUndoSteps();

    QFont shown;
    runWithRealDialog([&](QFontDialog& d) {
        shown = d.currentFont();
        d.accept();
    });
    EXPECT_FALSE(shown.italic()) << shown.styleName().toStdString();
    EXPECT_FALSE(shown.bold()) << shown.styleName().toStdString();
    EXPECT_EQ(shown.pointSize(), before.sizePoints());
    const CharFormat after = e.selCharFormat();
    EXPECT_EQ(after.faceName, before.faceName);
    EXPECT_EQ(after.styles, before.styles);
    EXPECT_EQ(after.heightTwips, before.heightTwips);
    EXPECT_EQ(e.document()->availableUndoSteps(), undoSteps);
}

TEST_F(FontDialogTest, OnlyTheChangedAttributeIsWrittenInOneUndoStep) {
    TRichEdit98& e = document(QStringLiteral("un mot simple"));
    e.select(3, 3);
    const CharFormat before = e.selCharFormat();
    runWithRealDialog([&](QFontDialog& d) {
        QFont f = d.currentFont();
        f.setStyleName(QString()); // as when the user picks the bold face in the list
        f.setBold(true);
        d.setCurrentFont(f);
        d.accept();
    });
    CharFormat after = e.selCharFormat();
    EXPECT_EQ(after.styles, unsigned(fsBold));
    EXPECT_EQ(after.faceName, before.faceName); // not replaced by the resolved family
    EXPECT_EQ(after.heightTwips, before.heightTwips);
    e.undo(); // one step back is the state before the dialog
    e.select(3, 3);
    after = e.selCharFormat();
    EXPECT_EQ(after.styles, 0u);
    EXPECT_EQ(after.faceName, before.faceName);
}

using FontDialogChanges = GuiTest;

TEST_F(FontDialogChanges, MaskNamesWhatChanged) {
    CharFormat current;
    current.faceName = QStringLiteral("arial");
    current.heightTwips = 240;
    current.styles = fsItalic;
    const FontChoice shown = fontDialogInitial(current);
    EXPECT_TRUE(shown.font.italic());
    EXPECT_EQ(fontDialogChanges(shown, shown).mask, 0u);

    FontChoice chosen = shown;
    chosen.font.setPointSize(14);
    chosen.font.setItalic(false);
    chosen.font.setUnderline(true);
    const CharFormat f = fontDialogChanges(shown, chosen);
    EXPECT_EQ(f.mask, unsigned(CFM_SIZE | CFM_ITALIC | CFM_UNDERLINE));
    EXPECT_EQ(f.heightTwips, 280);
    EXPECT_EQ(f.styles, unsigned(fsUnderline));

    chosen = shown;
    chosen.font.setFamily(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(fontDialogChanges(shown, chosen).mask, unsigned(CFM_FACE));
    EXPECT_EQ(fontDialogChanges(shown, chosen).faceName, QStringLiteral("DejaVu Serif"));
}

} // namespace
} // namespace nib::test
