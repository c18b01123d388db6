/*
 * Reads the header's colour table: component words fill the pending entry, and each ';' appends
 * it, an invalid colour when no component was given, then clears it.
 */
#include "richedit/rtf/RtfColorTable.h"

#include <algorithm>

namespace nib::rtf {

void ColorTable::open() {
    given_ = false;
    std::fill(std::begin(parts_), std::end(parts_), 0);
}

void ColorTable::word(const Keyword& k, const Token& t) {
    if (k.act != Act::ColorPart) return;
    // Clamping keeps the part index within the three components and each value within 0 to 255.
    parts_[std::clamp(k.value, 0, 2)] = std::clamp(t.param, 0, 255);
    given_ = true;
}

void ColorTable::text(std::string_view bytes) {
    for (char c : bytes) {
        if (c != ';') continue;
        colors_.push_back(given_ ? QColor(parts_[0], parts_[1], parts_[2]) : QColor());
        open();
    }
}

QColor ColorTable::color(int index) const {
    if (index < 0 || index >= static_cast<int>(colors_.size())) return {};
    return colors_[static_cast<std::size_t>(index)];
}

} // namespace nib::rtf
