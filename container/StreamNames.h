#pragma once
// Entry names are 8-bit (Windows-1252) strings compared without regard to case.

#include <string_view>

namespace nib {

// Negative, zero or positive like strcmp, after folding ASCII and Windows-1252 capitals.
int CompareNames(std::string_view a, std::string_view b);

} // namespace nib
