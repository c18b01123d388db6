// The page setup dialog and the margins kept between runs.
#include "printing/MarginStore.h"
#include "printing/TRichPrinter.h"

#include "platform/Errors.h"
#include "platform/Prompter.h"

#include <QPrinter>

namespace nib {

namespace {
// Millimetres map to Millimeter, and every other unit maps to Inch.
QPageLayout::Unit layoutUnit(TMeasureUnit unit) {
    return unit == muMillimeters ? QPageLayout::Millimeter : QPageLayout::Inch;
}
} // namespace

bool TRichPrinter::ExecutePageSetup() {
    if (SaveMargins) LoadMargins();
    // The dialog holds margins as whole dialog units, k of them per measure unit, so each margin
    // is m / k in the engine's unit.
    const int k = dialogUnitsPerUnit(MeasureUnit());
    DialogMargins m =
        toDialogMargins(MarginLeft(), MarginTop(), MarginRight(), MarginBottom(), MeasureUnit());

    // The dialog edits the printer's own margins; they are the engine's margins while it
    // is open, and the printer gets its printable area back afterwards.
    const QPageLayout original = printer_->pageLayout();
    QPageLayout shown = original;
    shown.setUnits(layoutUnit(MeasureUnit()));
    // Full-page mode lets the margins be shown as the engine has them, measured from the sheet's
    // edge.
    shown.setMode(QPageLayout::FullPageMode);
    shown.setMargins(QMarginsF(double(m.left) / k, double(m.top) / k, double(m.right) / k,
                               double(m.bottom) / k));
    printer_->setPageLayout(shown);
    const bool accepted = prompter().pageSetup(*printer_);
    const QPageLayout chosen = printer_->pageLayout();
    // A cancelled dialog leaves m as it was loaded before the dialog opened.
    if (accepted) {
        // From now on the user's set-up wins over the one a document brings.
        UserPageChoices = pcPaper | pcOrientation | pcMargins;
        const QMarginsF c = chosen.margins(layoutUnit(MeasureUnit()));
        m = toDialogMargins(c.left(), c.top(), c.right(), c.bottom(), MeasureUnit());
    }
    // The printer's layout is rebuilt from the original, taking only the paper and orientation it
    // holds after the dialog, so its own margins and mode come back.
    QPageLayout restored = original;
    restored.setPageSize(chosen.pageSize());
    restored.setOrientation(chosen.orientation());
    printer_->setPageLayout(restored);

    setMarginLeft(double(m.left) / k);
    setMarginTop(double(m.top) / k);
    setMarginRight(double(m.right) / k);
    setMarginBottom(double(m.bottom) / k);
    ReapplyMargins();
    // Margins are stored even when the dialog was cancelled, as long as SaveMargins is on.
    if (SaveMargins) StoreMargins();
    return accepted;
}

void TRichPrinter::setMarginStore(std::unique_ptr<MarginStore> store) {
    marginStore_ = std::move(store);
}

void TRichPrinter::LoadMargins() {
    // With nothing stored, the current values pass through their setters again against the current
    // printer.
    if (!marginStore_->exists()) {
        setMarginLeft(MarginLeft());
        setMarginTop(MarginTop());
        setMarginBottom(MarginBottom());
        setMarginRight(MarginRight());
        setMeasureUnit(MeasureUnit());
        setOrientation(Orientation());
        return;
    }
    // A missing or unreadable flag counts as 1. Only a readable number other than 1, such as "0",
    // selects inches or landscape.
    auto flag = [this](const QString& name) {
        bool ok = false;
        const int v = marginStore_->string(name).value_or(QStringLiteral("1")).toInt(&ok);
        return !ok || v == 1;
    };
    // Unit and orientation are set before the margins, so the margins are applied under the saved
    // unit.
    setMeasureUnit(flag(QStringLiteral("CodeMeasurement")) ? muMillimeters : muInches);
    setOrientation(flag(QStringLiteral("CodeDirection")) ? QPageLayout::Portrait
                                                         : QPageLayout::Landscape);
    // A missing or undecodable margin throws, naming the value. Margins set before it keep their
    // new values.
    auto margin = [this](const QString& name) {
        const auto bytes = marginStore_->binary(name);
        const auto value = bytes ? decodeMargin(*bytes) : std::nullopt;
        if (!value)
            throw NibError(
                QStringLiteral("Valeur de registre illisible : RichPrint.Settings\\Marges\\%1")
                    .arg(name));
        return *value;
    };
    setMarginLeft(margin(QStringLiteral("MarginLeft")));
    setMarginTop(margin(QStringLiteral("MarginTop")));
    setMarginBottom(margin(QStringLiteral("MarginBottom")));
    setMarginRight(margin(QStringLiteral("MarginRight")));
}

void TRichPrinter::StoreMargins() {
    // Writes what LoadMargins reads: four binary margins and two flags, "1" for millimetres or
    // portrait and "0" otherwise.
    marginStore_->setBinary(QStringLiteral("MarginLeft"), encodeMargin(MarginLeft()));
    marginStore_->setBinary(QStringLiteral("MarginTop"), encodeMargin(MarginTop()));
    marginStore_->setBinary(QStringLiteral("MarginBottom"), encodeMargin(MarginBottom()));
    marginStore_->setBinary(QStringLiteral("MarginRight"), encodeMargin(MarginRight()));
    marginStore_->setString(QStringLiteral("CodeMeasurement"), MeasureUnit() == muMillimeters
                                                                   ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    marginStore_->setString(QStringLiteral("CodeDirection"), Orientation() == QPageLayout::Portrait
                                                                 ? QStringLiteral("1")
                                                                 : QStringLiteral("0"));
}

} // namespace nib
