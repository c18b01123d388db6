// Page geometry against the worked examples: a 600 dpi printer and no printer at all.
#include "printing/PageGeometry.h"
#include "printing/PrinterErrors.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// The example printer: 600 dpi, 4960 x 7016 paper, 4760 x 6816 printable, offsets 100.
const DeviceDescription kExamplePrinter{600, 600, 4960, 7016, 4760, 6816, 100, 100};

// A PageGeometry whose device and printing state the test controls. d_ is public so a test can
// swap the device between calls.
class Geometry : public PageGeometry {
public:
    explicit Geometry(std::optional<DeviceDescription> d) : d_(d) {}
    std::optional<DeviceDescription> device() const override { return d_; }
    bool Printing() const override { return printing; }
    // The main window's margins, through the setters.
    Geometry& withFormMargins() {
        // These values are millimetres, the starting unit: 25 reads back as 0.984 inches in the
        // unit test below.
        setMarginTop(30);
        setMarginBottom(25);
        setMarginLeft(25);
        setMarginRight(15);
        return *this;
    }
    bool printing = false;
    std::optional<DeviceDescription> d_;
};

TEST(PageGeometry, WorkedExampleOnA600DpiPrinter) {
    Geometry g(kExamplePrinter);
    g.withFormMargins();
    g.LineHeight = 100;
    // At 600 dpi, 4960 pixels are 4960 / 600 × 25.4 = 209.9733 mm and the 4760 printable pixels
    // are 201.5067 mm. Each 100 pixel offset gives a 4.2333 mm gutter.
    EXPECT_NEAR(g.PhysicalPageWidth(), 209.9733, 1e-4);
    EXPECT_NEAR(g.PrintableWidth(), 201.5067, 1e-4);
    for (double gutter : {g.GutterLeft(), g.GutterTop(), g.GutterRight(), g.GutterBottom()})
        EXPECT_NEAR(gutter, 4.2333, 1e-4);
    // Margin pixels are counted from the printable edge. 25 mm is 590.55 pixels, and less the 100
    // pixel offset that is 490.55, which rounds to 491; likewise 15 mm gives 254 and 30 mm gives
    // 609.
    EXPECT_EQ(g.LeftMarginPixels(), 491);
    EXPECT_EQ(g.RightMarginPixels(), 254);
    EXPECT_EQ(g.TopMarginPixels(), 609);
    EXPECT_EQ(g.BottomMarginPixels(), 491);
    // The body is what the margins leave of the printable area: 4760 − 491 − 254 = 4015 and 6816 −
    // 609 − 491 = 5716.
    EXPECT_EQ(g.BodyWidth(), 4015);
    EXPECT_EQ(g.BodyHeight(), 5716);
}

TEST(PageGeometry, WorkedExampleWithoutPrinter) {
    Geometry g(std::nullopt);
    g.withFormMargins();
    // With no printer the margins are measured past a 6 mm gutter: 590.55 − 141.73 = 448.82, which
    // rounds to 449.
    EXPECT_EQ(g.LeftMarginPixels(), 449);
    EXPECT_EQ(g.RightMarginPixels(), 213);
    EXPECT_EQ(g.TopMarginPixels(), 567);
    EXPECT_EQ(g.BottomMarginPixels(), 425);
    EXPECT_EQ(g.UnitsToPixelsX(g.PrintableWidth()), 4677);
    EXPECT_EQ(g.UnitsToPixelsY(g.PrintableHeight()), 6709);
    // 4677 − 449 − 213 = 4015, and 6709 − 567 − 425 = 5717.
    EXPECT_EQ(g.BodyWidth(), 4015);
    EXPECT_EQ(g.BodyHeight(), 5717);
    EXPECT_NEAR(g.GutterRight(), 6, 1e-9);
    EXPECT_NEAR(g.GutterBottom(), 7, 1e-9);
    EXPECT_EQ(g.UnitsToPixelsX(25.4), 600);

    g.setMeasureUnit(muInches);
    // 300 pixels read as half an inch, so conversions still assume 600 dpi. The gutters here are
    // expected as 0.25 inch.
    EXPECT_DOUBLE_EQ(g.PixelsToUnitsY(300), 0.5);
    EXPECT_DOUBLE_EQ(g.PhysicalPageWidth(), 8.5);
    EXPECT_DOUBLE_EQ(g.GutterRight(), 0.25);
    EXPECT_DOUBLE_EQ(g.GutterBottom(), 0.25);
}

TEST(PageGeometry, ZeroResolutionConvertsAt600Dpi) {
    DeviceDescription d = kExamplePrinter;
    d.dpiX = d.dpiY = 0;
    Geometry g(d);
    // Reading pixels falls back to 600 dpi when the resolution is zero, while converting units to
    // pixels gives 0.
    EXPECT_NEAR(g.PixelsToUnitsX(600), 25.4, 1e-9);
    EXPECT_EQ(g.UnitsToPixelsX(25.4), 0); // no resolution, no pixels
}

TEST(PageGeometry, UnitsToPixelsRoundsHalvesToEven) {
    Geometry g(DeviceDescription{1, 1, 100, 100, 100, 100, 0, 0});
    g.setMeasureUnit(muInches);
    // At 1 dpi in inches, pixels equal units, so 2.5 rounds to 2 and 3.5 to 4.
    EXPECT_EQ(g.UnitsToPixelsX(2.5), 2);
    EXPECT_EQ(g.UnitsToPixelsX(3.5), 4);
}

TEST(PageGeometry, MarginsAreClampedIntoThePrintableArea) {
    Geometry g(kExamplePrinter);
    g.setMarginLeft(2);
    EXPECT_NEAR(g.MarginLeft(), 4.2333, 1e-4);
    g.setMarginTop(500);
    // A top margin past the page is cut to the page height less the bottom gutter: 7016 / 600 ×
    // 25.4 − 4.2333 = 292.7773.
    EXPECT_NEAR(g.MarginTop(), 292.7773, 1e-4);
    EXPECT_NEAR(g.MarginTop(), g.PhysicalPageHeight() - g.GutterBottom(), 1e-9);
    g.setMarginBottom(500);
    EXPECT_NEAR(g.MarginBottom(), g.PhysicalPageHeight() - g.GutterTop(), 1e-9);
    g.setMarginRight(1);
    EXPECT_NEAR(g.MarginRight(), g.GutterRight(), 1e-9);
}

TEST(PageGeometry, OppositeMarginsTooWideGiveAnEmptyBody) {
    Geometry g(kExamplePrinter);
    g.setMarginLeft(150);
    g.setMarginRight(150);
    // 150 + 150 mm exceeds the 210 mm sheet, and 400 mm exceeds the 297 mm one, so each body size
    // is expected to stop at 0 rather than go negative.
    EXPECT_EQ(g.BodyWidth(), 0);
    g.setMarginTop(200);
    g.setMarginBottom(200);
    EXPECT_EQ(g.BodyHeight(), 0);
}

TEST(PageGeometry, BottomMarginMakesRoomForTheFooterLine) {
    Geometry g(kExamplePrinter);
    g.withFormMargins();
    g.LineHeight = 700;
    // A 700 pixel line is taller than the 491 pixel bottom margin, so that margin grows to 700 and
    // the body shrinks by the difference.
    EXPECT_EQ(g.BottomMarginPixels(), 700);
    EXPECT_EQ(g.BodyHeight(), 6816 - 609 - 700);
}

TEST(PageGeometry, SwitchingUnitsConvertsEveryLength) {
    Geometry g(kExamplePrinter);
    g.withFormMargins();
    g.setMeasureUnit(muInches);
    EXPECT_NEAR(g.MarginLeft(), 0.984252, 1e-6);
    EXPECT_NEAR(g.BorderOffset, 0.0787402, 1e-7);
    EXPECT_NEAR(g.LogoWidth, 0.984252, 1e-6);
    EXPECT_NEAR(g.LogoHeight, 20 / 25.4, 1e-9);
    EXPECT_EQ(g.LeftMarginPixels(), 491); // the same page in another unit

    g.setMeasureUnit(muMillimeters);
    EXPECT_NEAR(g.MarginLeft(), 25, 1e-9);
    EXPECT_NEAR(g.MarginTop(), 30, 1e-9);
    EXPECT_NEAR(g.BorderOffset, 2, 1e-9);
    EXPECT_NEAR(g.LogoWidth, 25, 1e-9);
}

TEST(PageGeometry, SettingTheSameUnitOnlyReclamps) {
    Geometry g(std::nullopt);
    g.setMarginLeft(1); // the no-printer gutter is 6 mm
    EXPECT_DOUBLE_EQ(g.MarginLeft(), 6);
    g.d_ = kExamplePrinter; // a printer with a narrower gutter appears
    g.setMarginLeft(5);
    g.d_ = std::nullopt;
    // 5 mm was accepted above the printer's 4.2333 mm gutter. Once the printer is gone, setting
    // the unit already in use reclamps to the 6 mm gutter and leaves BorderOffset alone.
    g.setMeasureUnit(muMillimeters);
    EXPECT_DOUBLE_EQ(g.MarginLeft(), 6);
    EXPECT_DOUBLE_EQ(g.BorderOffset, 2);
}

TEST(PageGeometry, MarginsAreFrozenWhilePrinting) {
    Geometry g(kExamplePrinter);
    g.withFormMargins();
    g.printing = true;
    // Each setter is paired with the exact text its ELinePrinter must carry.
    const std::pair<void (PageGeometry::*)(double), const char*> setters[] = {
        {&PageGeometry::setMarginTop, "Unable to change top margin while printing"},
        {&PageGeometry::setMarginBottom, "Unable to change bottom margin while printing"},
        {&PageGeometry::setMarginLeft, "Unable to change left margin while printing"},
        {&PageGeometry::setMarginRight, "Unable to change right margin while printing"},
    };
    for (const auto& [setter, message] : setters) {
        try {
            (g.*setter)(40);
            // Reached only when the setter returned without throwing.
            ADD_FAILURE() << message;
        } catch (const ELinePrinter& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(message));
        }
    }
    EXPECT_EQ(g.MarginTop(), 30);
    EXPECT_EQ(g.MarginLeft(), 25);
    g.ReapplyMargins(); // skipped while printing, no error
    g.LogoWidth = 10;   // stored as given
    EXPECT_EQ(g.LogoWidth, 10);
}

} // namespace
} // namespace nib
