#pragma once
// Byte helpers for the container tests: hex literals, file data, and a small MSB-first bit
// writer for hand-made compressed streams.

#include "container/MemoryStream.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nib::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes fromHex(std::string_view hex) {
    Bytes out;
    int high = -1;
    for (const char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue; // spaces between bytes
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes bytesOf(const MemoryStream& m) {
    return Bytes(m.bytes().begin(), m.bytes().end());
}

inline Bytes dataFile(const std::string& name) {
    std::ifstream in(std::string(NIB_CONTAINER_DATA) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a bit stream most significant bit first, for block heads made by hand.
class BitBuilder {
public:
    BitBuilder& put(int width, unsigned value) {
        for (int i = width - 1; i >= 0; --i) {
            if (bit_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> bit_);
            bit_ = (bit_ + 1) % 8;
        }
        return *this;
    }
    // The 4-byte little-endian size field, then the bits.
    Bytes framed(std::uint32_t originalSize) const {
        Bytes out = {std::uint8_t(originalSize), std::uint8_t(originalSize >> 8),
                     std::uint8_t(originalSize >> 16), std::uint8_t(originalSize >> 24)};
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

private:
    Bytes bytes_;
    int bit_ = 0;
};

} // namespace nib::test
