#pragma once
// Conversions between UTF-8 and Windows-1252, the 8-bit character set of passwords and stream
// names in container files.

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// Nothing when the text is not valid UTF-8 or a character has no Windows-1252 code.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// The five unassigned bytes become U+FFFD.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace nib
