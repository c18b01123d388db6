#include "container/Blowfish.h"

#include "container/BlowfishTables.h"
#include "container/ContainerErrors.h"

#include <algorithm>
#include <cstring>

namespace nib {
namespace {

inline std::uint32_t F(const CipherState& s, std::uint32_t x) {
    return ((s.S[0][x >> 24] + s.S[1][(x >> 16) & 0xFF]) ^ s.S[2][(x >> 8) & 0xFF]) +
           s.S[3][x & 0xFF];
}

inline void encipher(const CipherState& s, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= s.P[i];
        r ^= F(s, l);
        r ^= s.P[i + 1];
        l ^= F(s, r);
    }
    left = r ^ s.P[17];
    right = l ^ s.P[16];
}

inline void decipher(const CipherState& s, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= s.P[i];
        r ^= F(s, l);
        r ^= s.P[i - 1];
        l ^= F(s, r);
    }
    left = r ^ s.P[0];
    right = l ^ s.P[1];
}

inline std::uint32_t loadLE(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void storeLE(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

template <void (*Transform)(const CipherState&, std::uint32_t&, std::uint32_t&)>
void transformBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length) {
    for (std::size_t block = 0; block < length / 8; ++block) {
        std::uint8_t* p = buffer + block * 8;
        std::uint32_t left = loadLE(p);
        std::uint32_t right = loadLE(p + 4);
        Transform(state, left, right);
        storeLE(p, left);
        storeLE(p + 4, right);
    }
}

bool hasRepeatedEntry(const std::array<std::uint32_t, 256>& box) {
    std::array<std::uint32_t, 256> sorted = box;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Key-derived tables are wiped when a state goes, so no key material outlives its call.
void wipe(void* memory, std::size_t length) {
    auto* p = static_cast<volatile std::uint8_t*>(memory);
    while (length--)
        *p++ = 0;
}

} // namespace

CipherState::CipherState() {
    CipherReset(*this);
}

CipherState::~CipherState() {
    wipe(P.data(), sizeof P);
    wipe(S.data(), sizeof S);
}

void CipherReset(CipherState& state) {
    state.P = kBlowfishInitialP;
    state.S = kBlowfishInitialS;
}

bool CipherSetKey(CipherState& state, std::string_view key) {
    if (key.empty()) throw ECipherError("Le mot de passe est vide");
    if (key.size() > kMaxKeyLength)
        throw ECipherError("Le mot de passe est trop long (255 octets au plus)");
    CipherReset(state);
    for (std::size_t i = 0; i < 72; ++i) {
        const auto byte = static_cast<std::uint8_t>(key[i % key.size()]);
        state.P[i / 4] ^= std::uint32_t(byte) << (8 * (3 - i % 4));
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < state.P.size(); i += 2) {
        encipher(state, left, right);
        state.P[i] = left;
        state.P[i + 1] = right;
    }
    for (auto& box : state.S) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encipher(state, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return std::none_of(state.S.begin(), state.S.end(), hasRepeatedEntry);
}

bool CipherAcceptsKey(std::string_view key) {
    CipherState state;
    return CipherSetKey(state, key);
}

void EncryptBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length) {
    transformBlocks<encipher>(state, buffer, length);
}

void DecryptBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length) {
    transformBlocks<decipher>(state, buffer, length);
}

void PadStream(MemoryStream& stream) {
    const auto n = static_cast<std::uint8_t>(8 - (stream.size() + 1) % 8);
    std::uint8_t pad[9];
    std::memset(pad, 0x01, n);
    pad[n] = n;
    stream.setPosition(stream.size());
    stream.write(pad, n + 1u);
}

void EncryptStream(MemoryStream& stream, std::string_view key) {
    if (stream.size() < 1) return;
    CipherState state;
    if (!CipherSetKey(state, key)) return;
    PadStream(stream);
    EncryptBlocks(state, stream.data(), static_cast<std::size_t>(stream.size()));
}

void DecryptStream(MemoryStream& stream, std::string_view key) {
    if (stream.size() < 1) return;
    CipherState state;
    if (!CipherSetKey(state, key)) return;
    DecryptBlocks(state, stream.data(), static_cast<std::size_t>(stream.size()));
    const std::int64_t padCount = stream.data()[stream.size() - 1];
    if (padCount > stream.size() - 1)
        throw ECipherError("Les données chiffrées sont endommagées ou le mot de passe est faux");
    stream.setSize(stream.size() - padCount - 1);
    if (stream.position() > stream.size()) stream.setPosition(stream.size());
}

} // namespace nib
