/*
 * Converts lengths in the chosen measure unit to printer pixels and back. It derives the sheet,
 * its printable area, the gutters around that area and the text body from device(), which every
 * query calls anew. When device() gives nullopt, the sizes come from fixed figures in the current
 * unit and conversions use 600 dpi. Stored margins are measured from the sheet's edge, and each
 * setter clamps its value between the gutter on its side and the sheet minus the opposite gutter.
 * setMeasureUnit switches the unit, converts the stored lengths and re-clamps them; ReapplyMargins
 * re-clamps after the device changes.
 */
#include "printing/PageGeometry.h"

#include "printing/PrinterErrors.h"

#include <cmath>
#include <initializer_list>

namespace nib {

namespace {
constexpr double kMillimetresPerInch = 25.4;
constexpr int kFallbackDpi = 600;

// Nearest integer, halves to even (the default rounding mode).
int roundEven(double v) {
    // nearbyint follows the current rounding mode; under the default, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

double PageGeometry::inchesOf(double length) const {
    // Example: 25.4 in millimetres gives 1 inch; in inches the length is already inches.
    return unit_ == muInches ? length : length / kMillimetresPerInch;
}

double PageGeometry::unitsOfInches(double inches) const {
    return unit_ == muInches ? inches : inches * kMillimetresPerInch;
}

double PageGeometry::fallback(double inches, double millimetres) const {
    return unit_ == muInches ? inches : millimetres;
}

int PageGeometry::UnitsToPixelsX(double length) const {
    const auto d = device();
    // Example: 25.4 mm at 600 dpi is 1 inch, so 600 pixels.
    return roundEven(inchesOf(length) * (d ? d->dpiX : kFallbackDpi));
}

int PageGeometry::UnitsToPixelsY(double length) const {
    const auto d = device();
    return roundEven(inchesOf(length) * (d ? d->dpiY : kFallbackDpi));
}

double PageGeometry::PixelsToUnitsX(std::uint32_t pixels) const {
    const auto d = device();
    // A zero resolution falls back to 600, so the division below never divides by zero.
    const int dpi = d && d->dpiX != 0 ? d->dpiX : kFallbackDpi;
    return unitsOfInches(double(pixels) / dpi);
}

double PageGeometry::PixelsToUnitsY(std::uint32_t pixels) const {
    const auto d = device();
    const int dpi = d && d->dpiY != 0 ? d->dpiY : kFallbackDpi;
    return unitsOfInches(double(pixels) / dpi);
}

double PageGeometry::PhysicalPageWidth() const {
    const auto d = device();
    // Sizes come from the device's pixel counts; without a device, the first figure applies in
    // inches and the second in millimetres.
    return d ? PixelsToUnitsX(d->paperWidth) : fallback(8.5, 210);
}

double PageGeometry::PhysicalPageHeight() const {
    const auto d = device();
    return d ? PixelsToUnitsY(d->paperHeight) : fallback(11, 297);
}

double PageGeometry::PrintableWidth() const {
    const auto d = device();
    return d ? PixelsToUnitsX(d->printableWidth) : fallback(8, 198);
}

double PageGeometry::PrintableHeight() const {
    const auto d = device();
    return d ? PixelsToUnitsY(d->printableHeight) : fallback(10.5, 284);
}

double PageGeometry::GutterLeft() const {
    const auto d = device();
    return d ? PixelsToUnitsX(d->offsetX) : fallback(0.25, 6);
}

double PageGeometry::GutterTop() const {
    const auto d = device();
    return d ? PixelsToUnitsY(d->offsetY) : fallback(0.25, 6);
}

double PageGeometry::GutterRight() const {
    // What the sheet leaves after the printable area and the left gutter. Example without a
    // device, in millimetres: 210 - 198 - 6 = 6.
    return PhysicalPageWidth() - PrintableWidth() - GutterLeft();
}

double PageGeometry::GutterBottom() const {
    // Example without a device, in millimetres: 297 - 284 - 6 = 7; in inches: 11 - 10.5 - 0.25 =
    // 0.25.
    return PhysicalPageHeight() - PrintableHeight() - GutterTop();
}

int PageGeometry::LeftMarginPixels() const {
    // Margins count from the sheet's edge but pixel positions from the printable area, so the
    // gutter is taken off. Example: a 25 mm margin with a 6 mm gutter at 600 dpi gives 19 / 25.4 *
    // 600 = 448.8, rounded to 449.
    return UnitsToPixelsX(marginLeft_ - GutterLeft());
}
int PageGeometry::RightMarginPixels() const {
    return UnitsToPixelsX(marginRight_ - GutterRight());
}
int PageGeometry::TopMarginPixels() const {
    return UnitsToPixelsY(marginTop_ - GutterTop());
}

int PageGeometry::BottomMarginPixels() const {
    // Example: a margin of 40 pixels with a LineHeight of 60 gives 60, leaving room for one footer
    // line.
    const int margin = UnitsToPixelsY(marginBottom_ - GutterBottom());
    // Compared as unsigned values, as the device does.
    return std::uint32_t(margin) > std::uint32_t(LineHeight) ? margin : LineHeight;
}

int PageGeometry::BodyWidth() const {
    // The printable area in pixels minus both margins; a negative result becomes 0, so callers
    // never get a negative width.
    const int w = UnitsToPixelsX(PrintableWidth()) - LeftMarginPixels() - RightMarginPixels();
    return w < 0 ? 0 : w;
}

int PageGeometry::BodyHeight() const {
    const int h = UnitsToPixelsY(PrintableHeight()) - TopMarginPixels() - BottomMarginPixels();
    return h < 0 ? 0 : h;
}

void PageGeometry::refuseWhilePrinting(const char* which) const {
    // Throws ELinePrinter naming the side, as in "Unable to change top margin while printing", and
    // leaves the margin as it was.
    if (Printing())
        throw ELinePrinter(
            QStringLiteral("Unable to change %1 margin while printing").arg(QLatin1String(which)));
}

void PageGeometry::setMarginTop(double v) {
    refuseWhilePrinting("top");
    const double gutter = GutterTop();
    const double limit = PhysicalPageHeight() - GutterBottom();
    // Example without a device, in millimetres: the gutter is 6 and the limit is 297 - 7 = 290, so
    // 3 becomes 6, 300 becomes 290 and 30 stays.
    marginTop_ = gutter > v ? gutter : (v > limit ? limit : v);
}

void PageGeometry::setMarginBottom(double v) {
    refuseWhilePrinting("bottom");
    const double gutter = GutterBottom();
    const double limit = PhysicalPageHeight() - GutterTop();
    // Here a value equal to the limit also takes the limit, which is the same number.
    marginBottom_ = gutter > v ? gutter : (v >= limit ? limit : v);
}

void PageGeometry::setMarginLeft(double v) {
    refuseWhilePrinting("left");
    const double gutter = GutterLeft();
    const double limit = PhysicalPageWidth() - GutterRight();
    marginLeft_ = gutter > v ? gutter : (v > limit ? limit : v);
}

void PageGeometry::setMarginRight(double v) {
    refuseWhilePrinting("right");
    const double gutter = GutterRight();
    const double limit = PhysicalPageWidth() - GutterLeft();
    marginRight_ = gutter > v ? gutter : (v >= limit ? limit : v);
}

void PageGeometry::ReapplyMargins() {
    // The setters would throw while a job is open, so the stored margins stay as they are until it
    // ends.
    if (Printing()) return;
    // Each setter re-clamps its stored value against the current device's gutters, for example
    // after another printer is chosen.
    setMarginTop(marginTop_);
    setMarginBottom(marginBottom_);
    setMarginLeft(marginLeft_);
    setMarginRight(marginRight_);
}

void PageGeometry::setMeasureUnit(TMeasureUnit unit) {
    const TMeasureUnit old = unit_;
    // The unit changes first, so the gutters and limits the setters compare against are already in
    // the new unit.
    unit_ = unit;
    if (old != unit) {
        auto convert = [unit](double v) {
            // Example: 25 mm becomes 25 / 25.4 ≈ 0.984 in; 1 in becomes 25.4 mm.
            return unit == muInches ? v / kMillimetresPerInch : v * kMillimetresPerInch;
        };
        setMarginTop(convert(marginTop_));
        setMarginBottom(convert(marginBottom_));
        setMarginLeft(convert(marginLeft_));
        setMarginRight(convert(marginRight_));
        // These lengths are converted without clamping; LineHeight is in pixels and is left alone.
        for (double* length :
             {&BorderOffset, &DefaultColumnWidth, &LogoTop, &LogoLeft, &LogoWidth, &LogoHeight})
            *length = convert(*length);
    }
    // Runs even when the unit did not change, so a call with the same unit still re-clamps the
    // margins.
    ReapplyMargins();
}

} // namespace nib
