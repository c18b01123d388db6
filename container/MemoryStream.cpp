/*
 * Backs the stream with a growable byte vector and a signed position that may lie past the end:
 * reads clamp to the bytes that exist, writes grow the vector first, and size changes never move
 * the position.
 */
#include "container/MemoryStream.h"

#include "container/ContainerErrors.h"
#include "container/LargeBuffers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nib {

void MemoryStream::setPosition(std::int64_t position) {
    if (position < 0) throw std::invalid_argument("negative stream position");
    position_ = position;
}

std::size_t MemoryStream::read(void* buffer, std::size_t length) {
    // The count is the smaller of what remains and what was asked; at position 10 of a 4-byte
    // stream remaining() is 0, so nothing is copied and the position stays.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(remaining(), static_cast<std::int64_t>(length)));
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += static_cast<std::int64_t>(count);
    return count;
}

void MemoryStream::readBuffer(void* buffer, std::size_t length) {
    // Checking first means a short stream throws before any byte is copied or the position moves.
    if (static_cast<std::uint64_t>(remaining()) < length) throw EReadError();
    read(buffer, length);
}

void MemoryStream::write(const void* buffer, std::size_t length) {
    if (length == 0) return;
    // Writing 3 bytes at position 6 of a 4-byte stream resizes it to 9, which zero-fills bytes 4
    // and 5.
    const auto end = static_cast<std::size_t>(position_) + length;
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, length);
    position_ = static_cast<std::int64_t>(end);
}

void MemoryStream::setSize(std::int64_t size) {
    if (size < 0) throw std::invalid_argument("negative stream size");
    bytes_.resize(static_cast<std::size_t>(size));
}

void MemoryStream::reserve(std::size_t capacity) {
    if (capacity <= bytes_.capacity()) return;
    bytes_.reserve(capacity);
    // Reached only when the storage was actually reallocated, so the advice covers the new block.
    AdviseLargeBuffer(bytes_.data(), bytes_.capacity());
}

void MemoryStream::clear() {
    bytes_.clear();
    position_ = 0;
}

std::vector<std::uint8_t> MemoryStream::takeBytes() {
    std::vector<std::uint8_t> out = std::move(bytes_);
    // A moved-from vector's state is unspecified; clear() makes it empty and resets the position.
    clear();
    return out;
}

} // namespace nib
