/*
 * Turns a document's page set-up, in twips, into what the print engine takes: a paper size in
 * points, an orientation, and margins in its measure unit. Each value stays empty where the
 * document gives none or gives one that is not usable.
 */
#include "printing/DocumentPageLayout.h"

#include <QSizeF>

#include <algorithm>

namespace nib {

namespace {

constexpr double kTwipsPerInch = 1440;

// A missing or negative margin stays empty. 1440 twips give 1 inch, or 25.4 for any other unit.
std::optional<double> length(const std::optional<int>& twips, TMeasureUnit unit) {
    if (!twips || *twips < 0) return std::nullopt;
    const double inches = *twips / kTwipsPerInch;
    return unit == muInches ? inches : inches * 25.4;
}

} // namespace

DocumentPageLayout documentPageLayout(const DocumentPageSetup& setup, TMeasureUnit unit) {
    DocumentPageLayout layout;
    const bool paper =
        setup.paperWidth && setup.paperHeight && *setup.paperWidth > 0 && *setup.paperHeight > 0;
    if (paper) {
        // Writers give the sheet as it lies (wider than high when landscape); a size within
        // a point of a standard one takes its name.
        const int shortSide = std::min(*setup.paperWidth, *setup.paperHeight);
        const int longSide = std::max(*setup.paperWidth, *setup.paperHeight);
        // Twips over 20 are points: 12240 by 15840 twips give a 612 by 792 point sheet, the short
        // side always as the width.
        layout.paper = QPageSize(QSizeF(shortSide / 20.0, longSide / 20.0), QPageSize::Point,
                                 QString(), QPageSize::FuzzyMatch);
    }
    // Portrait is set only when the paper is known; with no paper and no landscape flag the
    // orientation stays empty.
    if (setup.landscape || (paper && *setup.paperWidth > *setup.paperHeight))
        layout.orientation = QPageLayout::Landscape;
    else if (paper)
        layout.orientation = QPageLayout::Portrait;
    layout.marginLeft = length(setup.marginLeft, unit);
    layout.marginTop = length(setup.marginTop, unit);
    layout.marginRight = length(setup.marginRight, unit);
    layout.marginBottom = length(setup.marginBottom, unit);
    return layout;
}

} // namespace nib
