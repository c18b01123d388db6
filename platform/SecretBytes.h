#pragma once
// A secret (a cipher key) whose bytes are overwritten when it goes, however the code that
// holds it ends.

#include <algorithm>
#include <string>

namespace nib {

struct SecretBytes {
    std::string bytes;

    SecretBytes() = default;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() { wipe(); }
    void wipe() { std::fill(bytes.begin(), bytes.end(), '\0'); }
};

} // namespace nib
