// The page setup dialog over the engine's margins, its flags, and saved margins.
#include "PrintTestSupport.h"

#include "platform/RegistryStore.h"
#include "printing/MarginStore.h"
#include "printing/PageSetup.h"

namespace nib::test {
namespace {

// Each test gets a 600 dpi PDF printer and a TRichPrinter drawing on it, with the progress display
// turned off.
class PageSetup : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        engine = std::make_unique<TRichPrinter>(nullptr, &printer);
        engine->ShowProgress = false;
    }
    void TearDown() override {
        engine.reset();
        GuiTest::TearDown();
    }
    // Scripts one dialog answer for the prompter: whether the user confirms, and what the user
    // changes on the printer before closing.
    static Answer dialog(bool accepted, std::function<void(QPrinter&)> user) {
        Answer a;
        a.accepted = accepted;
        a.onPrinter = std::move(user);
        return a;
    }
    QApplication& app = application(); // before the printer and the widgets
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TRichPrinter> engine;
};

TEST_F(PageSetup, DialogShowsTheMarginsAndCancelKeepsThemRounded) {
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // 25.004 has digits past the hundredths, so the rounding to the dialog's hundredths of a
    // millimetre shows.
    engine->setMarginLeft(25.004);
    QMarginsF shown;
    // The callback records what the dialog shows, then sets all four margins to 50 before
    // cancelling.
    prompter().then(dialog(false, [&](QPrinter& p) {
        shown = p.pageLayout().margins(QPageLayout::Millimeter);
        p.setPageMargins(QMarginsF(50, 50, 50, 50), QPageLayout::Millimeter);
    }));
    EXPECT_FALSE(engine->ExecutePageSetup());
    // QMarginsF lists left, top, right, bottom, so 30, 15 and 25 are the engine's starting top,
    // right and bottom margins.
    EXPECT_EQ(shown, QMarginsF(25, 30, 15, 25));
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 25);
    EXPECT_DOUBLE_EQ(engine->MarginTop(), 30);
    EXPECT_EQ(printer.pageRect(QPrinter::DevicePixel), printable); // its own area again
    ASSERT_EQ(prompter().asked.size(), 1u);
    EXPECT_EQ(prompter().asked[0].kind, QStringLiteral("pageSetup"));
}

TEST_F(PageSetup, ConfirmedMarginsAreTakenAndClampedToTheGutters) {
    // The user confirms landscape and margins of 0.5, 40, 20.004 and 12 mm. The 0.5 is below the
    // printer's left gutter, so it is raised to the gutter, and 20.004 comes back as 20.
    prompter().then(dialog(true, [](QPrinter& p) {
        p.setPageOrientation(QPageLayout::Landscape);
        p.setPageMargins(QMarginsF(0.5, 40, 20.004, 12), QPageLayout::Millimeter);
    }));
    EXPECT_TRUE(engine->ExecutePageSetup());
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), engine->GutterLeft());
    EXPECT_GT(engine->GutterLeft(), 0.5);
    EXPECT_DOUBLE_EQ(engine->MarginTop(), 40);
    EXPECT_DOUBLE_EQ(engine->MarginRight(), 20);
    EXPECT_DOUBLE_EQ(engine->MarginBottom(), 12);
    EXPECT_EQ(engine->Orientation(), QPageLayout::Landscape);
    EXPECT_GT(engine->PhysicalPageWidth(), engine->PhysicalPageHeight());
}

TEST_F(PageSetup, InchesGoToTheDialogInInches) {
    engine->setMeasureUnit(muInches);
    QMarginsF shown;
    prompter().then(
        dialog(false, [&](QPrinter& p) { shown = p.pageLayout().margins(QPageLayout::Inch); }));
    engine->ExecutePageSetup();
    EXPECT_NEAR(shown.left(), 0.984, 1e-9); // thousandths of an inch
    EXPECT_NEAR(engine->MarginLeft(), 0.984, 1e-9);
}

TEST(PageSetupOptions, DisablingMarginsWins) {
    struct Case {
        TPageOptions requested, stored;
        std::uint32_t flags;
    } cases[] = {
        {poMargins, poMargins, PSD_MARGINS},
        {poDisableMargins | poMargins, poDisableMargins, PSD_DISABLEMARGINS},
        {poDisableOrientation | poDisablePaper | poDisablePrinter,
         poDisableOrientation | poDisablePaper | poDisablePrinter,
         PSD_DISABLEORIENTATION | PSD_DISABLEPAPER | PSD_DISABLEPRINTER},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        // Asking for both margins and disabled margins keeps only poDisableMargins. Each other
        // option maps to its own dialog flag, and no options give 0.
        const PageSetupOptions r = pageSetupOptions(c.requested);
        EXPECT_EQ(r.options, c.stored) << c.requested;
        EXPECT_EQ(r.flags, c.flags) << c.requested;
    }
}

TEST(PageSetupOptions, DialogPlacementAndUnits) {
    // 312 centres a 400 wide dialog across 1024, since (1024 − 400) / 2 = 312, while 156 is a
    // third of the 468 rows left over.
    EXPECT_EQ(pageSetupDialogPosition(QSize(400, 300), QSize(1024, 768)), QPoint(312, 156));
    // Millimetres go to the dialog in hundredths, so 25.00499 becomes 2500. Inches go in
    // thousandths, so 0.0025 inch is 2.5 and rounds to 2.
    const DialogMargins m = toDialogMargins(25, 30, 15, 25.00499, muMillimeters);
    EXPECT_EQ(m.left, 2500);
    EXPECT_EQ(m.top, 3000);
    EXPECT_EQ(m.right, 1500);
    EXPECT_EQ(m.bottom, 2500);
    EXPECT_EQ(toDialogMargins(0.0025, 0, 0, 0, muInches).left, 2); // halves to even
}

class SavedMargins : public PageSetup {
protected:
    void SetUp() override {
        PageSetup::SetUp();
        // Points the current-user store at a temporary file for the test, and TearDown restores
        // the previous locations.
        previous = setRegistryLocations({temp.path("user.ini"), {}});
    }
    void TearDown() override {
        setRegistryLocations(previous);
        PageSetup::TearDown();
    }
    // Margins left, top, bottom, right as an earlier run stored them.
    static void saved(double left, double top, double bottom, double right, const char* unit,
                      const char* direction) {
        // CodeMeasurement 0 reads as inches and CodeDirection 0 as landscape. A millimetre engine
        // with its starting orientation stores 1 for both.
        Registry user(RegistryRoot::CurrentUser);
        const QString key = QStringLiteral("RichPrint.Settings\\Marges");
        user.writeBinary(key, QStringLiteral("MarginLeft"), encodeMargin(left));
        user.writeBinary(key, QStringLiteral("MarginTop"), encodeMargin(top));
        user.writeBinary(key, QStringLiteral("MarginBottom"), encodeMargin(bottom));
        user.writeBinary(key, QStringLiteral("MarginRight"), encodeMargin(right));
        user.writeString(key, QStringLiteral("CodeMeasurement"), QString::fromLatin1(unit));
        user.writeString(key, QStringLiteral("CodeDirection"), QString::fromLatin1(direction));
    }
    RegistryLocations previous;
};

TEST_F(SavedMargins, LoadsUnitOrientationAndMarginsSavedInInches) {
    saved(1.0, 1.5, 1.0, 0.75, "0", "0");
    engine->LoadMargins();
    EXPECT_EQ(engine->MeasureUnit(), muInches);
    EXPECT_EQ(engine->Orientation(), QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 1.0);
    EXPECT_DOUBLE_EQ(engine->MarginTop(), 1.5);
    EXPECT_DOUBLE_EQ(engine->MarginRight(), 0.75);
}

TEST_F(SavedMargins, PageSetupStoresWhatItShowedAndDamageIsReported) {
    engine->SaveMargins = true;
    engine->setMarginLeft(20);
    prompter().then(dialog(false, {}));
    engine->ExecutePageSetup(); // nothing saved yet: the margins stay, then get stored
    Registry user(RegistryRoot::CurrentUser);
    const QString key = QStringLiteral("RichPrint.Settings\\Marges");
    EXPECT_EQ(decodeMargin(user.readBinary(key, QStringLiteral("MarginLeft")).value_or("")), 20.0);
    EXPECT_EQ(user.readString(key, QStringLiteral("CodeMeasurement")), QStringLiteral("1"));
    EXPECT_EQ(user.readString(key, QStringLiteral("CodeDirection")), QStringLiteral("1"));

    // A text value where a binary margin belongs makes LoadMargins throw, and the left margin
    // already set stays 20.
    user.writeString(key, QStringLiteral("MarginTop"), QStringLiteral("trente"));
    EXPECT_THROW(engine->LoadMargins(), NibError);
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 20);
}

TEST_F(SavedMargins, EveryJobStartsFromTheSavedMargins) {
    saved(40, 35, 30, 20, "1", "1");
    engine->SaveMargins = true;
    printToPdf(*engine, temp.path("saved.pdf"));
    TRichEdit98 editor;
    // With SaveMargins on, a job takes the stored margins, so left 40 and bottom 30 are in place
    // afterwards.
    engine->PrintRichEdit(editor, 1);
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 40);
    EXPECT_DOUBLE_EQ(engine->MarginBottom(), 30);

    engine->SaveMargins = false; // the main window's way: the registry is left alone
    saved(10, 10, 10, 10, "1", "1");
    // With SaveMargins off the new registry values are not read, so the 40 from the last job
    // stays.
    engine->PrintRichEdit(editor, 1);
    EXPECT_DOUBLE_EQ(engine->MarginLeft(), 40);
}

} // namespace
} // namespace nib::test
