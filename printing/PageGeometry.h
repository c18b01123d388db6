#pragma once
// Lengths of the print engine in one measure unit, their conversion to device pixels and
// the page's pixel geometry. Every query asks the device again, so a change of printer
// takes effect at once; without a printer the documented fall-back values apply.

#include <cstdint>
#include <optional>

namespace nib {

enum TMeasureUnit { muMillimeters = 0, muInches = 1 };

// What the print engine needs to know of a printer, in device pixels.
struct DeviceDescription {
    int dpiX = 0, dpiY = 0;                      // resolution, pixels per inch
    int paperWidth = 0, paperHeight = 0;         // whole sheet
    int printableWidth = 0, printableHeight = 0; // area the printer can draw on
    int offsetX = 0, offsetY = 0;                // printable area from the sheet's corner
};

class PageGeometry {
public:
    virtual ~PageGeometry() = default;

    // The current printer; nullopt when none is installed.
    virtual std::optional<DeviceDescription> device() const = 0;
    // True while a print job is open: margins are then frozen.
    virtual bool Printing() const { return false; }

    int UnitsToPixelsX(double length) const;
    int UnitsToPixelsY(double length) const;
    double PixelsToUnitsX(std::uint32_t pixels) const;
    double PixelsToUnitsY(std::uint32_t pixels) const;

    double PhysicalPageWidth() const;
    double PhysicalPageHeight() const;
    double PrintableWidth() const;
    double PrintableHeight() const;
    double GutterLeft() const;
    double GutterTop() const;
    double GutterRight() const;
    double GutterBottom() const;

    int LeftMarginPixels() const;
    int RightMarginPixels() const;
    int TopMarginPixels() const;
    int BottomMarginPixels() const; // never less than LineHeight, so the footer fits
    int BodyWidth() const;
    int BodyHeight() const;

    double MarginTop() const { return marginTop_; }
    double MarginBottom() const { return marginBottom_; }
    double MarginLeft() const { return marginLeft_; }
    double MarginRight() const { return marginRight_; }
    // Each clamps its value into the printable area; refused while printing.
    void setMarginTop(double v);
    void setMarginBottom(double v);
    void setMarginLeft(double v);
    void setMarginRight(double v);
    void ReapplyMargins();

    TMeasureUnit MeasureUnit() const { return unit_; }
    void setMeasureUnit(TMeasureUnit unit); // converts every stored length

    double BorderOffset = 2;
    double LogoTop = 0, LogoLeft = 0, LogoWidth = 25, LogoHeight = 20;
    double DefaultColumnWidth = 0;
    int LineHeight = 0; // height of a header or footer line, kept by the engine

protected:
    // Stores the defaults without clamping; the owner clamps once its printer is known.
    double marginTop_ = 30, marginBottom_ = 25, marginLeft_ = 25, marginRight_ = 15;

private:
    double inchesOf(double length) const;
    double unitsOfInches(double inches) const;
    double fallback(double inches, double millimetres) const;
    void refuseWhilePrinting(const char* which) const;

    TMeasureUnit unit_ = muMillimeters;
};

} // namespace nib
