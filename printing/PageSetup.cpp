/*
 * Maps the engine's page setup options to the dialog's flags, turns margins into the dialog's
 * integer units and places the dialog on screen.
 */
#include "printing/PageSetup.h"

#include <cmath>

namespace nib {

PageSetupOptions pageSetupOptions(TPageOptions requested) {
    PageSetupOptions r{requested, 0};
    // Example: requesting both poDisableMargins and poMargins (3) keeps only 1 and gives
    // PSD_DISABLEMARGINS, because poMargins is cleared before the test below.
    if (r.options & poDisableMargins) {
        r.flags = PSD_DISABLEMARGINS;
        r.options &= ~poMargins;
    }
    if (r.options & poMargins) {
        r.flags |= PSD_MARGINS;
        r.options &= ~poDisableMargins;
    }
    if (r.options & poDisableOrientation) r.flags |= PSD_DISABLEORIENTATION;
    if (r.options & poDisablePaper) r.flags |= PSD_DISABLEPAPER;
    if (r.options & poDisablePrinter) r.flags |= PSD_DISABLEPRINTER;
    return r;
}

int dialogUnitsPerUnit(TMeasureUnit unit) {
    return unit == muMillimeters ? 100 : 1000;
}

DialogMargins toDialogMargins(double left, double top, double right, double bottom,
                              TMeasureUnit unit) {
    const int k = dialogUnitsPerUnit(unit);
    // Example: 25 mm gives 2500; 0.984 in gives 984.
    auto convert = [k](double v) { return static_cast<int>(std::nearbyint(v * k)); };
    return {convert(left), convert(top), convert(right), convert(bottom)};
}

QPoint pageSetupDialogPosition(const QSize& dialog, const QSize& screen) {
    // Example: a 600 × 480 dialog on a 1920 × 1080 screen opens at (660, 200).
    return {(screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 3};
}

} // namespace nib
