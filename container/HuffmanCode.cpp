/*
 * Builds a Huffman code in the caller's arrays. Occurring symbols are merged two lightest at a
 * time into nodes numbered from n upward, and leaves are listed in the order they leave the heap.
 * Depths are capped at 16 and handed out along that list, and canonical codes are built from the
 * length counts.
 */
#include "container/HuffmanCode.h"

namespace nib::lzh {

void HuffmanCode::countLengths(int node, int depth) {
    // Nodes below n_ are leaves; the others are merged nodes whose children are in left_ and
    // right_.
    if (node < n_) {
        ++lenCount_[depth < kMaxCodeLength ? depth : kMaxCodeLength];
        return;
    }
    countLengths(left_[node], depth + 1);
    countLengths(right_[node], depth + 1);
}

void HuffmanCode::makeLengths(int root) {
    for (auto& c : lenCount_)
        c = 0;
    countLengths(root, 0);
    // Leaves deeper than 16 were counted at 16, overfilling the code space: drop one 16-bit
    // code and split the longest shorter code until the space is exactly full.
    unsigned cum = 0;
    // cum is the code space used, in units of 2^-16: a length-i code takes 2^(16-i), so a full
    // code sums to exactly 65536.
    for (int i = kMaxCodeLength; i > 0; --i)
        cum += unsigned(lenCount_[i]) << (kMaxCodeLength - i);
    // Each pass lowers cum by exactly one: dropping a 16-bit code frees 1, and splitting a
    // length-i code into two of length i+1 uses the same space.
    while (cum != (1u << kMaxCodeLength)) {
        --lenCount_[kMaxCodeLength];
        for (int i = kMaxCodeLength - 1; i > 0; --i) {
            if (lenCount_[i] != 0) {
                --lenCount_[i];
                lenCount_[i + 1] += 2;
                break;
            }
        }
        --cum;
    }
    // Longest lengths go to the symbols taken first from the heap, the least frequent.
    for (int i = kMaxCodeLength; i > 0; --i)
        for (int k = lenCount_[i]; k > 0; --k)
            len_[*sorted_++] = static_cast<std::uint8_t>(i);
}

void HuffmanCode::downheap(int i) {
    const int k = heap_[i];
    int j;
    while ((j = 2 * i) <= heapSize_) {
        // A 1-based min-heap on freq_; of two equal children the left is taken, which fixes the
        // tie order.
        if (j < heapSize_ && freq_[heap_[j]] > freq_[heap_[j + 1]]) ++j;
        if (freq_[k] <= freq_[heap_[j]]) break;
        heap_[i] = heap_[j];
        i = j;
    }
    heap_[i] = static_cast<std::int16_t>(k);
}

void HuffmanCode::makeCodes(int n, const std::uint8_t* len, std::uint16_t* code) const {
    std::uint16_t start[18] = {};
    // Canonical starts: one code each of lengths 1 and 2 and two of length 3 give starts 0, 2 and
    // 6; codes of one length follow symbol order.
    for (int i = 1; i <= kMaxCodeLength; ++i)
        start[i + 1] = static_cast<std::uint16_t>((start[i] + lenCount_[i]) << 1);
    for (int i = 0; i < n; ++i)
        code[i] = start[len[i]]++;
}

int HuffmanCode::build(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code) {
    n_ = n;
    freq_ = freq;
    len_ = len;
    int avail = n;
    heapSize_ = 0;
    heap_[1] = 0;
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        if (freq[i]) heap_[++heapSize_] = static_cast<std::int16_t>(i);
    }
    // heap_[1] is preset to 0, so with no symbol the root is 0, and with one symbol it is that
    // symbol.
    if (heapSize_ < 2) {
        code[heap_[1]] = 0;
        return heap_[1];
    }
    for (int i = heapSize_ / 2; i >= 1; --i)
        downheap(i);
    sorted_ = code; // the code array doubles as the list of leaves in heap order
    int k;
    do {
        const int i = heap_[1];
        if (i < n) *sorted_++ = static_cast<std::uint16_t>(i);
        heap_[1] = heap_[heapSize_--];
        downheap(1);
        const int j = heap_[1];
        if (j < n) *sorted_++ = static_cast<std::uint16_t>(j);
        k = avail++;
        // The merged node replaces the heap top instead of being pushed, so each pass shrinks the
        // heap by one.
        freq[k] = static_cast<std::uint16_t>(freq[i] + freq[j]);
        heap_[1] = static_cast<std::int16_t>(k);
        downheap(1);
        left_[k] = static_cast<std::uint16_t>(i);
        right_[k] = static_cast<std::uint16_t>(j);
    } while (heapSize_ > 1);
    sorted_ = code;
    makeLengths(k);
    makeCodes(n, len, code);
    return k;
}

} // namespace nib::lzh
