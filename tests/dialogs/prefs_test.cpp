// The preferences dialog's own behaviour: the colour grid's two buttons and the font
// choice, as a user drives them.
#include "dialogs/ColorGrid.h"
#include "dialogs/Tprefs.h"
#include "platform/UpDown.h"
#include "tests/support/GuiTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace nib;
using nib::test::Answer;

namespace {

// Each test gets a fresh, shown Tprefs. processEvents lets the dialog lay itself out, so the
// colour grid has its final size before clicks are placed on it by pixel.
class PrefsTest : public nib::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        prefs = std::make_unique<Tprefs>();
        prefs->show();
        processEvents();
    }
    void TearDown() override {
        // The dialog is destroyed before the base fixture tears down, the reverse of the order in
        // SetUp.
        prefs.reset();
        GuiTest::TearDown();
    }
    // Finds a cell by scanning rows top to bottom and pixels left to right. It takes the first
    // pixel that maps to the cell and steps 4 pixels inward, so the click misses the cell's edge.
    // An index that no pixel maps to yields QPoint(0, 0).
    QPoint centreOf(int cell) const {
        const ColorGrid& g = *prefs->ColorGrid1;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (g.cellAt({x, y}) == cell) // the first pixel of the cell, moved inward
                    return {x + 4, y + 4};
        return {};
    }
    std::unique_ptr<Tprefs> prefs;
};

TEST_F(PrefsTest, StartsWithTheDesignedControls) {
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Préférences"));
    EXPECT_EQ(prefs->Edit2->text(), QStringLiteral("0"));
    EXPECT_EQ(prefs->UpDown1->maximum(), 100);
    EXPECT_TRUE(prefs->openpage->isChecked());
    EXPECT_FALSE(prefs->CheckBox1->isChecked());
    EXPECT_FALSE(prefs->CheckBox2->isChecked());
    EXPECT_EQ(prefs->titre->text(), QStringLiteral("Nib"));
    EXPECT_FALSE(prefs->mtray->isChecked());
    EXPECT_TRUE(prefs->aurl->isChecked());
    EXPECT_TRUE(prefs->oneinstance->isChecked());
    EXPECT_EQ(prefs->oneinstance->toolTip(), QStringLiteral("Nécessite de relancer le programme"));
}

// A left click sets the text colour and Edit1's Text role. A right click sets only the background
// and the Base role, leaving the red text as it was.
TEST_F(PrefsTest, LeftButtonPicksTextColourRightButtonBackground) {
    QTest::mouseClick(prefs->ColorGrid1, Qt::LeftButton, {}, centreOf(9)); // red
    EXPECT_EQ(prefs->sampleTextColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(prefs->Edit1->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    QTest::mouseClick(prefs->ColorGrid1, Qt::RightButton, {}, centreOf(4)); // navy
    EXPECT_EQ(prefs->sampleBackColor(), QColor(0, 0, 0x80));
    EXPECT_EQ(prefs->sampleTextColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(prefs->Edit1->palette().color(QPalette::Base), QColor(0, 0, 0x80));
}

TEST_F(PrefsTest, AColourOutsideTheGridSurvivesAGridChange) {
    prefs->setSampleColors(QColor(1, 2, 3), QColor(4, 5, 6));
    // Both grid indexes are at -1 and neither colour is held by a cell. A left click on blue must
    // then replace the text colour while the odd background 4, 5, 6 survives.
    prefs->ColorGrid1->setForegroundIndex(-1);
    prefs->ColorGrid1->setBackgroundIndex(-1);
    QTest::mouseClick(prefs->ColorGrid1, Qt::LeftButton, {}, centreOf(12)); // blue text
    EXPECT_EQ(prefs->sampleTextColor(), QColor(0, 0, 0xFF));
    EXPECT_EQ(prefs->sampleBackColor(), QColor(4, 5, 6));
}

TEST_F(PrefsTest, FontChoiceTakesNameStyleAndSizeButNotColour) {
    Answer answer;
    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSize(14);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    answer.font = FontChoice{chosen, Qt::red};
    // The prompter returns this answer when the font dialog is asked for. Its red colour must be
    // ignored, so the sample text stays black while the family, italic, underline and the 14-point
    // size are taken.
    prompter().then(answer);
    prefs->SpeedButton1->click();

    EXPECT_EQ(prefs->Edit1->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(prefs->sampleFont().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(prefs->sampleFont().italic());
    EXPECT_TRUE(prefs->sampleFont().underline());
    EXPECT_EQ(prefs->fontSize(), 14);
    EXPECT_EQ(prefs->sampleTextColor(), QColor(Qt::black));
}

TEST_F(PrefsTest, CancelledFontChoiceChangesNothing) {
    prefs->setFontSize(9);
    const QFont before = prefs->sampleFont();
    prompter().then(Answer::cancel());
    // Calls the click handler directly. A cancelled answer leaves the font and the size of 9 as
    // they were.
    prefs->SpeedButton1Click();
    EXPECT_EQ(prefs->sampleFont(), before);
    EXPECT_EQ(prefs->fontSize(), 9);
}

} // namespace
