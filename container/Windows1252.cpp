/*
 * Converts between UTF-8 and Windows-1252 through the windows1252 table. The UTF-8 side is strict
 * and fails on any malformed sequence or any character without a code. The Windows-1252 side never
 * fails and turns unassigned bytes into U+FFFD.
 */
#include "container/Windows1252.h"

#include "container/Windows1252Table.h"

#include <cstdint>

namespace nib {
namespace {

std::optional<char> byteOf(char32_t c) {
    const int byte = windows1252::fromUnicode(c);
    // fromUnicode returns a negative value for characters that have no code.
    if (byte < 0) return std::nullopt;
    return static_cast<char>(byte);
}

// Decodes one UTF-8 sequence at text[i], moving i past it; nothing for malformed input.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    // The caller guarantees i < text.size(); the lead byte fixes how many continuation bytes
    // follow and which payload bits it holds.
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < extra; ++k) {
        // A sequence cut off by the end of the text fails instead of reading past it.
        if (i >= text.size()) return std::nullopt;
        const auto b = static_cast<std::uint8_t>(text[i++]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        // For C3 A9, c starts at 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is é.
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt; // overlong forms and surrogates are not text
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
    std::string key;
    key.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextCodePoint(utf8, i);
        // One bad character fails the whole conversion, so no partial key is ever returned.
        if (!c) return std::nullopt;
        const auto byte = byteOf(*c);
        if (!byte) return std::nullopt;
        key.push_back(*byte);
    }
    return key;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        appendUtf8(out, windows1252::isUnassigned(b) ? 0xFFFD : windows1252::toUnicode(b));
    }
    return out;
}

} // namespace nib
