/*
 * Steps the zoom along a fixed scale of stops, formats it for the status bar, and gives the layout
 * a paint device that answers Qt's metric queries from a screen device. That device reports the
 * screen's resolution scaled by the zoom, and its size, depth and pixel ratio unchanged. The
 * screen is held by reference, so it must outlive the device.
 */
#include "richedit/Zoom.h"

#include <QString>

#include <algorithm>
#include <array>

namespace nib {

namespace {

constexpr std::array kStops = {25,  33,  50,  67,  75,  90,  100, 110,
                               125, 150, 175, 200, 250, 300, 400, 500};

} // namespace

int zoomStep(int percent, int steps) {
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    for (; steps > 0; --steps) {
        // upper_bound finds the first stop above percent, so 80 steps up to 90 and 100 to 110; at
        // 500 nothing is larger and the loop stops.
        const auto next = std::upper_bound(kStops.begin(), kStops.end(), percent);
        if (next == kStops.end()) break;
        percent = *next;
    }
    for (; steps < 0; ++steps) {
        // The stop before the first one not below percent: 80 steps down to 75, 100 to 90; at 25
        // nothing is smaller.
        const auto at = std::lower_bound(kStops.begin(), kStops.end(), percent);
        if (at == kStops.begin()) break;
        percent = *(at - 1);
    }
    return percent;
}

QString zoomText(int percent) {
    // A no-break space keeps the number and its sign on one line.
    return QString::number(percent) + QStringLiteral("\u00A0%");
}

int ZoomDevice::metric(PaintDeviceMetric metric) const {
    // At 150 % a 96 dpi screen reports 144; the floor of 1 keeps a very small product from
    // becoming zero.
    const auto scaled = [this](int dpi) { return std::max(1, dpi * percent_ / kZoomNormal); };
    switch (metric) {
    case PdmDpiX:
        return scaled(screen_.logicalDpiX());
    case PdmDpiY:
        return scaled(screen_.logicalDpiY());
    case PdmPhysicalDpiX:
        return scaled(screen_.physicalDpiX());
    case PdmPhysicalDpiY:
        return scaled(screen_.physicalDpiY());
    case PdmWidth:
        return screen_.width();
    case PdmHeight:
        return screen_.height();
    case PdmWidthMM:
        return screen_.widthMM();
    case PdmHeightMM:
        return screen_.heightMM();
    case PdmNumColors:
        return screen_.colorCount();
    case PdmDepth:
        return screen_.depth();
    case PdmDevicePixelRatio:
        return static_cast<int>(screen_.devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(screen_.devicePixelRatio() * devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace nib
