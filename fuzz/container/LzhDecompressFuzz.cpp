// Any byte string given to the decoder: an error or a result, never a fault. Streams that
// decode completely must survive a compress/decompress round trip of their output.
#include "container/ContainerErrors.h"
#include "container/LzhCodec.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib;
    for (const bool strict : {false, true}) {
        MemoryStream in(std::vector<std::uint8_t>(data, data + size));
        MemoryStream out;
        try {
            // 64 KB spans several windows and blocks while keeping runs quick.
            DecompressStream(in, out, {.maxOriginalSize = 1 << 16, .rejectTruncated = strict});
        } catch (const ECorruptFile&) {
            continue;
        }
        if (!strict) continue;
        out.setPosition(0);
        MemoryStream packed;
        CompressStream(out, packed);
        packed.setPosition(0);
        MemoryStream back;
        DecompressStream(packed, back, {.rejectTruncated = true});
        if (back.size() != out.size() ||
            (out.size() > 0 &&
             std::memcmp(back.data(), out.data(), static_cast<std::size_t>(out.size())) != 0))
            std::abort();
    }
    return 0;
}
