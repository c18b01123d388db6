#pragma once
// The page setup dialog's options and flags, and the margins as the dialog shows them.

#include "printing/PageGeometry.h"

#include <QMarginsF>
#include <QPoint>
#include <QSize>

#include <cstdint>

namespace nib {

enum TPageSetupFlags : unsigned {
    poDisableMargins = 1,
    poMargins = 2,
    poDisableOrientation = 4,
    poDisablePaper = 8,
    poDisablePrinter = 16,
};
using TPageOptions = unsigned; // a set of TPageSetupFlags

enum PageSetupDialogFlag : std::uint32_t {
    PSD_MARGINS = 0x2,
    PSD_INTHOUSANDTHSOFINCHES = 0x4,
    PSD_INHUNDREDTHSOFMILLIMETERS = 0x8,
    PSD_DISABLEMARGINS = 0x10,
    PSD_DISABLEPRINTER = 0x20,
    PSD_DISABLEORIENTATION = 0x100,
    PSD_DISABLEPAPER = 0x200,
    PSD_ENABLEPAGESETUPHOOK = 0x2000,
};

struct PageSetupOptions {
    TPageOptions options; // as stored: disabling the margins wins over showing them
    std::uint32_t flags;
};
PageSetupOptions pageSetupOptions(TPageOptions requested);

// The dialog's own margin units: hundredths of a millimetre or thousandths of an inch.
int dialogUnitsPerUnit(TMeasureUnit unit);
// left, top, right, bottom in dialog units, rounded halves to even.
struct DialogMargins {
    int left, top, right, bottom;
};
DialogMargins toDialogMargins(double left, double top, double right, double bottom,
                              TMeasureUnit unit);

// Where a dialog of this size opens: centred across, a third of the free height down.
QPoint pageSetupDialogPosition(const QSize& dialog, const QSize& screen);

} // namespace nib
