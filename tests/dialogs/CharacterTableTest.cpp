// The character table: its cells, the preview that follows the mouse and the insertion.
#include "dialogs/Tcaracteres.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/FormTest.h"

#include <QLabel>
#include <QTableWidget>

namespace nib::test {
namespace {

// The expected codes fit (row × 25 + column) modulo 256. (3,7) gives 82, (10,5) gives 255, (10,6)
// gives 256 and so 0, and (10,24) gives 274 and so 18.
TEST(CharacterTableCells, TwentyFiveCodesARowWrappingAfter255) {
    EXPECT_EQ(characterTableCode(0, 0), 0);
    EXPECT_EQ(characterTableCode(3, 7), 82);
    EXPECT_EQ(characterTableText(82), QStringLiteral("R"));
    EXPECT_EQ(characterTableCode(10, 5), 255);
    EXPECT_EQ(characterTableCode(10, 6), 0);
    EXPECT_EQ(characterTableCode(10, 24), 18);
    EXPECT_EQ(characterTableText(0x80), QStringLiteral("€"));
    EXPECT_EQ(characterTableText(0xE9), QStringLiteral("é"));
    // Code 0 has no text, so its cell shows nothing.
    EXPECT_TRUE(characterTableText(0).isEmpty());
}

class CharacterTableTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        editor = std::make_unique<TRichEdit98>();
        editor->setPlainText(QStringLiteral("abc"));
        // The table receives a function that returns the editor, so it asks for the current editor
        // each time it needs one. TearDown destroys the table first so it never outlives that
        // editor.
        table = std::make_unique<Tcaracteres>([this] { return editor.get(); }, nullptr);
        table->show();
        processEvents();
    }
    void TearDown() override {
        table.reset();
        editor.reset();
        GuiTest::TearDown();
    }
    // Sends the centre of the cell's rectangle to the move handler, as a mouse moving over that
    // cell would.
    void hover(int row, int column) {
        const QRect cell = table->carac->visualItemRect(table->carac->item(row, column));
        table->caracMouseMove(cell.center());
    }

    std::unique_ptr<TRichEdit98> editor;
    std::unique_ptr<Tcaracteres> table;
};

TEST_F(CharacterTableTest, GridPreviewAndStatusFollowTheMouse) {
    // 11 rows of 25 make 275 cells: all 256 codes, then 19 more that wrap around to codes 0
    // through 18.
    EXPECT_EQ(table->carac->rowCount(), 11);
    EXPECT_EQ(table->carac->columnCount(), 25);
    EXPECT_EQ(table->carac->item(3, 7)->text(), QStringLiteral("R"));
    hover(3, 7);
    EXPECT_EQ(table->carac->currentRow(), 3);
    EXPECT_EQ(table->carac->currentColumn(), 7);
    EXPECT_EQ(table->visu->text(), QStringLiteral("R"));
    EXPECT_EQ(table->statusCode->text(), QStringLiteral("82"));
    EXPECT_EQ(table->visu->font().pointSize(), 72);
}

TEST_F(CharacterTableTest, DoubleClickInsertsTheLastShownCharacter) {
    int refreshed = 0;
    QObject::connect(table.get(), &Tcaracteres::characterInserted, [&] { ++refreshed; });
    editor->setSelStart(1);
    hover(3, 7);
    // 9 × 25 + 8 = 233, which is 0xE9.
    hover(9, 8); // 233: é
    // The insertion uses the last cell hovered, (9,8), and not the earlier (3,7). The text goes in
    // at position 1, after the "a".
    table->caracDblClick();
    EXPECT_EQ(editor->text(), QStringLiteral("aébc"));
    EXPECT_EQ(refreshed, 1);

    editor->select(0, 2);
    // (10,6) wraps to code 0. The selected "ab" is still removed, which leaves "bc".
    hover(10, 6); // code 0 inserts nothing but still removes the selection
    table->caracDblClick();
    EXPECT_EQ(editor->text(), QStringLiteral("bc"));
}

TEST_F(CharacterTableTest, CaptionAndGridFontFollowTheSelection) {
    editor->selectAll();
    CharFormat face;
    face.mask = CFM_FACE;
    face.faceName = QStringLiteral("DejaVu Sans Mono");
    editor->setSelCharFormat(face);
    // Called directly, so the caption and fonts refresh without waiting for a paint event.
    table->FormPaint();
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Caractères : DejaVu Sans Mono"));
    EXPECT_EQ(table->carac->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(table->visu->font().family(), QStringLiteral("DejaVu Sans Mono"));
}

class CharacterTableMenuTest : public FormTest {};

TEST_F(CharacterTableMenuTest, EachUseOpensOneMoreWindow) {
    TForm1& f = start();
    // Opens a new document when none is active, so the menu has an editor to work with.
    if (!f.activeEditor()) f.Nouveau1Click();
    f.Caractres1->trigger();
    f.Caractres1->trigger();
    const auto tables = f.findChildren<Tcaracteres*>();
    ASSERT_EQ(tables.size(), 2);
    for (Tcaracteres* t : tables)
        EXPECT_TRUE(t->isVisible());
    tables[0]->close();
    // Closing only hides the window, so both windows are still children of the form.
    EXPECT_EQ(f.findChildren<Tcaracteres*>().size(), 2); // closing hides
}

} // namespace
} // namespace nib::test
