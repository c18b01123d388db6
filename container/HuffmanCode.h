#pragma once
// The encoder's Huffman code builder: a heap-built tree whose depths are capped at 16 bits,
// then canonical codes. Tie-breaking and the order in which lengths are handed out are part
// of the compressed format's byte-exact output.

#include "container/LzhFormat.h"

#include <cstdint>

namespace nib::lzh {

class HuffmanCode {
public:
    // Builds lengths and codes for n symbols from freq (which must hold 2n - 1 entries; the
    // tail receives internal node weights). Returns the root: a symbol below n when at most
    // one symbol occurs (its length is 0 and its code 0), otherwise an internal node whose
    // weight freq[root] is the total count.
    int build(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code);

private:
    void downheap(int i);
    void countLengths(int node, int depth);
    void makeLengths(int root);
    void makeCodes(int n, const std::uint8_t* len, std::uint16_t* code) const;

    int n_ = 0;
    int heapSize_ = 0;
    std::int16_t heap_[NC + 1] = {};
    std::uint16_t* freq_ = nullptr;
    std::uint8_t* len_ = nullptr;
    std::uint16_t* sorted_ = nullptr;
    std::uint16_t lenCount_[17] = {};
    std::uint16_t left_[kTreeSize] = {};
    std::uint16_t right_[kTreeSize] = {};
};

} // namespace nib::lzh
