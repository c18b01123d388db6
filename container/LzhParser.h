#pragma once
// The encoder's match side: the sliding window with its Patricia-tree match finder and
// one-step lazy evaluation, which turn input bytes into literals and matches.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nib::lzh {

// A literal (code < 256, distance 0) or a match (code = length + 253, distance = the
// distance field, distance - 1).
struct Symbol {
    std::uint16_t code;
    std::uint16_t distance;
};

// Parses input[start..] into out. Up to a window of bytes before start is taken in as
// history first, so matches reach back into it exactly as if the parse had run through it;
// from start 0 the symbols are the classic coder's.
void ParseSegment(std::span<const std::uint8_t> input, std::size_t start, std::vector<Symbol>& out);

} // namespace nib::lzh
