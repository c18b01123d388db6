/*
 * Implements the editor's global memory blocks as heap Blocks whose handle is their NibGlobalBlock
 * base. The ops table that GlobalAlloc attaches routes lock, unlock, size and reallocation through
 * the handle, and a lock count decides whether a block may be resized.
 */
#include "converters/GlobalMemory.h"

#include <cstring>
#include <new>
#include <vector>

namespace nib {

namespace {

// A handle points at the NibGlobalBlock base of a Block.
struct Block : NibGlobalBlock {
    std::vector<char> bytes;
    int locks = 0;
};

Block* blockOf(HGLOBAL h) {
    return static_cast<Block*>(h);
}

void* lockBlock(HGLOBAL h) {
    Block* b = blockOf(h);
    ++b->locks;
    return b->bytes.data();
}

int unlockBlock(HGLOBAL h) {
    Block* b = blockOf(h);
    // Unlocking a block that is not locked leaves the count at zero instead of making it negative.
    if (b->locks > 0) --b->locks;
    return b->locks;
}

size_t blockSize(HGLOBAL h) {
    return blockOf(h)->bytes.size();
}

HGLOBAL reAllocBlock(HGLOBAL h, size_t bytes) {
    Block* b = blockOf(h);
    if (b->locks > 0) // a locked moveable block cannot move
        return nullptr;
    try {
        // A zero size is kept at one byte, so data() never returns null; on bad_alloc the block
        // keeps its old bytes and nullptr reports the failure.
        b->bytes.resize(bytes ? bytes : 1, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return h;
}

const NibGlobalOps ops = {lockBlock, unlockBlock, blockSize, reAllocBlock};

} // namespace

HGLOBAL GlobalAlloc(size_t bytes) {
    auto* b = new Block;
    b->ops = &ops;
    b->bytes.assign(bytes ? bytes : 1, 0);
    return b;
}

void GlobalFree(HGLOBAL h) {
    delete blockOf(h);
}

bool GlobalIsLocked(HGLOBAL h) {
    return h && blockOf(h)->locks > 0;
}

HGLOBAL StringToGlobal(const QByteArray& text) {
    // The zero fill supplies the terminating byte, so only the text itself is copied.
    HGLOBAL h = GlobalAlloc(2 * size_t(text.size()) + 1);
    std::memcpy(GlobalLock(h), text.constData(), size_t(text.size()));
    GlobalUnlock(h);
    return h;
}

} // namespace nib
