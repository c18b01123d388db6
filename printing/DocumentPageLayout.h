#pragma once
// What a document's own page set-up (paper, orientation, margins in twips) asks of the print
// engine, in the engine's measure unit. Nothing where the document says nothing.

#include "printing/PageGeometry.h"
#include "richedit/PageSetup.h"

#include <QPageLayout>
#include <QPageSize>

#include <optional>

namespace nib {

struct DocumentPageLayout {
    std::optional<QPageSize> paper; // portrait-wise, the orientation apart
    std::optional<QPageLayout::Orientation> orientation;
    std::optional<double> marginLeft, marginTop, marginRight, marginBottom;
};

DocumentPageLayout documentPageLayout(const DocumentPageSetup& setup, TMeasureUnit unit);

} // namespace nib
