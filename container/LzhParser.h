#pragma once
// The encoder's match side, which turns input bytes into literals and matches with one-step
// lazy evaluation: the classic coder's Patricia-tree finder (always a longest match), and a
// quicker hash-chain finder with a bounded search.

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

// The same with the bounded search: several times faster, and the matches it finds are valid
// but not always the longest, so the stream is a little larger and not the classic coder's.
void QuickParseSegment(std::span<const std::uint8_t> input, std::size_t start,
                       std::vector<Symbol>& out);

} // namespace nib::lzh
