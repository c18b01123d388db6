// Deciphering any bytes under any key: an error or a result, never a fault; enciphering then
// deciphering gives the input back.
#include "container/Blowfish.h"
#include "container/ContainerErrors.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib;
    if (size < 1) return 0;
    // The first byte gives the key length (0..255), the key bytes follow.
    const std::size_t keyLength = std::min<std::size_t>(data[0], size - 1);
    const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::vector<std::uint8_t> body(data + 1 + keyLength, data + size);

    MemoryStream stream(body);
    try {
        DecryptStream(stream, key);
        if (stream.size() > static_cast<std::int64_t>(body.size())) std::abort();
    } catch (const ECipherError&) {
    }

    MemoryStream trip(body);
    try {
        EncryptStream(trip, key);
        DecryptStream(trip, key);
    } catch (const ECipherError&) {
        if (!key.empty() || body.empty())
            std::abort(); // only an empty key may fail, and only on a non-empty stream
        return 0;
    }
    if (trip.size() != static_cast<std::int64_t>(body.size()) ||
        (!body.empty() && std::memcmp(trip.data(), body.data(), body.size()) != 0))
        std::abort();
    return 0;
}
