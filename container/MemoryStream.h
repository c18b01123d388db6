#pragma once
// An in-memory byte stream with a size and a position: what the container and its codecs
// read from and write to.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nib {

class MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t position() const { return position_; }
    // Any position from 0 on; reads past the end find nothing, writes there fill the gap
    // with zero bytes.
    void setPosition(std::int64_t position);
    std::int64_t remaining() const { return position_ < size() ? size() - position_ : 0; }

    // Reads up to length bytes at the position and moves past them; returns the count read.
    std::size_t read(void* buffer, std::size_t length);
    // Reads exactly length bytes, or throws EReadError and reads nothing.
    void readBuffer(void* buffer, std::size_t length);
    // Writes at the position, growing the stream as needed, and moves past the bytes.
    void write(const void* buffer, std::size_t length);
    void write(std::span<const std::uint8_t> bytes) { write(bytes.data(), bytes.size()); }

    // Grows with zero bytes or cuts; the position stays where it was.
    void setSize(std::int64_t size);
    void clear();
    // Room for capacity bytes; large room is backed by huge pages where possible.
    void reserve(std::size_t capacity);

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    // Hands the bytes over and leaves the stream empty.
    std::vector<std::uint8_t> takeBytes();

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

} // namespace nib
