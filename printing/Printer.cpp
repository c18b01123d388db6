/*
 * Holds the single QPrinter, created on the first call to Printer() and deleted when the
 * application object is torn down. It also turns a printer into the pixel description that the
 * page geometry uses. Without a usable printer, text is laid out on a small image set to 600 dpi.
 */
#include "printing/Printer.h"

#include <QCoreApplication>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>

namespace nib {

namespace {
QPrinter* thePrinter = nullptr;

void dropPrinter() {
    delete thePrinter;
    thePrinter = nullptr;
}

constexpr int kPdfResolution = 600;
} // namespace

QPrinter& Printer() {
    if (!thePrinter) {
        // HighResolution makes the printer work at the device's own resolution rather than the
        // screen's.
        thePrinter = new QPrinter(QPrinter::HighResolution);
        // A file needs no more than this, and it keeps page sizes in common figures.
        if (thePrinter->outputFormat() == QPrinter::PdfFormat)
            thePrinter->setResolution(kPdfResolution);
        // Registered once, since the printer is created once; it runs when the QCoreApplication is
        // destroyed.
        qAddPostRoutine(dropPrinter);
    }
    return *thePrinter;
}

bool printerInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::optional<DeviceDescription> describePrinter(const QPrinter& printer) {
    if (!printer.isValid()) return std::nullopt;
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    DeviceDescription d;
    d.dpiX = printer.logicalDpiX();
    d.dpiY = printer.logicalDpiY();
    d.paperWidth = paper.width();
    d.paperHeight = paper.height();
    d.printableWidth = page.width();
    d.printableHeight = page.height();
    // The printable area's offset from the sheet's corner, both in device pixels.
    d.offsetX = page.left() - paper.left();
    d.offsetY = page.top() - paper.top();
    return d;
}

QPaintDevice* layoutDevice(QPrinter& printer) {
    if (printer.isValid()) return &printer;
    // Built once, on the first call without a usable printer, and kept for the life of the
    // process.
    static QImage standIn = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 600 / 0.0254 = 23622.05, rounded to 23622 dots per metre, which reads back as 600 dpi.
        const int dotsPerMetre = qRound(kPdfResolution / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &standIn;
}

} // namespace nib
