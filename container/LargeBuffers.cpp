/*
 * Gives large byte vectors memory advised for huge pages before it is first written: reserve
 * allocates, the aligned middle is advised, and only then do resize or assign touch the pages.
 */
#include "container/LargeBuffers.h"

#include <sys/mman.h>

namespace nib {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

} // namespace

void AdviseLargeBuffer(void* data, std::size_t size) {
    // Only whole huge pages inside the buffer can be advised.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::vector<std::uint8_t> LargeByteVector(std::size_t size) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    AdviseLargeBuffer(bytes.data(), size);
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> LargeByteCopy(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    AdviseLargeBuffer(bytes.data(), size);
    bytes.assign(data, data + size);
    return bytes;
}

} // namespace nib
