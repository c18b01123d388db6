#pragma once
// Buffers of whole files and streams: megabytes that are written once, right away.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nib {

// Asks for huge pages behind a large buffer, where the system allows them on request: one
// page fault per 2 MiB instead of one per 4 KiB. Harmless elsewhere.
void AdviseLargeBuffer(void* data, std::size_t size);

// A vector of size bytes (zeroed), its memory advised as above before it is first touched.
std::vector<std::uint8_t> LargeByteVector(std::size_t size);
// A copy of size bytes, into memory advised the same way.
std::vector<std::uint8_t> LargeByteCopy(const std::uint8_t* data, std::size_t size);

} // namespace nib
