#pragma once
// The editor's side of the global memory blocks handed to converters.

#include "converters/ConverterApi.h"

#include <QByteArray>

namespace nib {

// A zero-filled moveable block of the given size; freed with GlobalFree.
HGLOBAL GlobalAlloc(size_t bytes);
void GlobalFree(HGLOBAL block);
// Whether the block is locked now (lock count above zero).
bool GlobalIsLocked(HGLOBAL block);

// A block of 2 x length + 1 bytes holding the 8-bit string and its terminating zero.
HGLOBAL StringToGlobal(const QByteArray& text);

// Owns one block for the length of a conversion.
class GlobalBlock {
public:
    explicit GlobalBlock(HGLOBAL h) : h_(h) {}
    ~GlobalBlock() { GlobalFree(h_); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return h_; }

private:
    HGLOBAL h_;
};

} // namespace nib
