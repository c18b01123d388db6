#pragma once
// Passwords become cipher keys as Windows-1252 bytes, so that documents protected on
// Windows open here with the same password.

#include <optional>
#include <string>
#include <string_view>

namespace nib {

// The Windows-1252 bytes of a UTF-8 password; nothing when the text is not valid UTF-8 or a
// character has no Windows-1252 code.
std::optional<std::string> PasswordToKey(std::string_view utf8);

} // namespace nib
