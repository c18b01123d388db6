#pragma once
// The process-wide printer object: the printer chosen last, its settings and the job
// title. Without any installed printer it writes PDF files, which is always offered.

#include "printing/PageGeometry.h"

#include <optional>

class QPaintDevice;
class QPrinter;

namespace nib {

QPrinter& Printer();
// True when the system knows at least one printer.
bool printerInstalled();
// The device description of a printer; nullopt when it cannot print anywhere.
std::optional<DeviceDescription> describePrinter(const QPrinter& printer);
// The device text is laid out for: the printer, or a 600 dpi stand-in without one.
QPaintDevice* layoutDevice(QPrinter& printer);

} // namespace nib
