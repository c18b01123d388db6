#pragma once
// Passwords for nibtool: read from a file (--password-file) or from the terminal without
// echo, never from the command line, and turned into Windows-1252 key bytes so that files
// protected on Windows open with the same password.

#include <optional>
#include <string>

namespace nibtool {

struct PasswordSource {
    std::optional<std::string> file; // --password-file
    bool confirm = false;            // ask twice on the terminal (when setting a password)
};

// The key bytes. Throws std::runtime_error with one clear line for an unreadable file, no
// terminal, a mismatched confirmation, an empty password, a character outside Windows-1252,
// or a password longer than the cipher takes.
std::string readPasswordKey(const PasswordSource& source);

// Reads a password file: its UTF-8 text with one trailing line end ("\n" or "\r\n") dropped.
std::string readPasswordFile(const std::string& path);

// Checks a UTF-8 password and converts it to key bytes (errors as above).
std::string passwordKey(const std::string& utf8);

} // namespace nibtool
