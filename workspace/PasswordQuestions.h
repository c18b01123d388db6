#pragma once
// The password box: masked, never logged or kept; what is typed becomes the cipher key
// as Windows-1252 bytes, so documents protected on Windows open with the same password.

#include <QString>

#include <optional>
#include <string>

namespace nib {

// For opening: asked once. A cancelled question, or a password no key can be made of,
// gives the empty key, with which the document does not open.
// prompt, when given, says which document the password is for.
std::string askKeyToOpen(const QString& prompt = {});

// For saving: asked twice, and again until both agree and the cipher can use it.
// nullopt when cancelled; the empty key means "compressed, not enciphered".
std::optional<std::string> askKeyToSave();

} // namespace nib
