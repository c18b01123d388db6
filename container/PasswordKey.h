#pragma once
// Passwords become cipher keys as Windows-1252 bytes, so that documents protected on
// Windows open here with the same password.

#include "container/Windows1252.h"

namespace nib {

// The key bytes of a UTF-8 password; nothing when a character has no Windows-1252 code.
// An empty password gives an empty key, which the cipher does not accept.
inline std::optional<std::string> PasswordToKey(std::string_view utf8) {
    return Utf8ToWindows1252(utf8);
}

} // namespace nib
