#pragma once
// The Windows-1252 code page as one table, header-only and free of Qt so that every layer
// can use it. Bytes below 0x80 and from 0xA0 are the characters of the same number; the
// table gives 0x80..0x9F, where 0 marks the five bytes the code page leaves unassigned
// (0x81 0x8D 0x8F 0x90 0x9D). Callers decide what those five stand for.

#include <array>
#include <cstddef>

namespace nib::windows1252 {

inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr bool isUnassigned(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] == 0;
}

// The character of a byte; 0 for an unassigned byte.
constexpr char16_t toUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// The byte of a character, or -1 when the code page has none (unassigned bytes have no
// character).
constexpr int fromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[static_cast<std::size_t>(i)] == c) return 0x80 + i;
    return -1;
}

} // namespace nib::windows1252
