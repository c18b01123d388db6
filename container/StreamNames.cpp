/*
 * Orders names by comparing folded bytes, mapping ASCII and Windows-1252 capitals to their
 * lowercase codes, so names that differ only in case compare equal.
 */
#include "container/StreamNames.h"

#include <algorithm>
#include <cstdint>

namespace nib {
namespace {

std::uint8_t fold(char ch) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ except the multiplication sign
        return c + 0x20;
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        // Š, Œ and Ž sit 0x10 below their lowercase forms, so 0x8A becomes 0x9A.
        return c + 0x10;
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int d = int(fold(a[i])) - int(fold(b[i]));
        if (d != 0) return d;
    }
    // With an equal common prefix the shorter name sorts first, so "ab" comes before "AB1".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace nib
