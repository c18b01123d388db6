/*
 * Encrypts and decrypts with a 16-round Feistel block cipher in ECB mode, reading each 8-byte
 * block as two little-endian 32-bit words; its P array and four S-boxes start from the tables in
 * BlowfishTables.h. CipherSetKey mixes a key into a CipherState, and every encrypt or decrypt call
 * takes such a prepared state. EncryptStream and DecryptStream work on a whole MemoryStream,
 * adding or removing a trailing pad that makes the length a multiple of 8. StreamEncipherer
 * produces padded ciphertext piece by piece, handing whole encrypted blocks to its sink until
 * finish adds the pad.
 */
#include "container/Blowfish.h"

#include "container/BlowfishTables.h"
#include "container/ContainerErrors.h"

#include <algorithm>
#include <cstring>

namespace nib {
namespace {

// Splits x into four bytes, high byte first, one per S-box; the sums wrap modulo 2^32 as uint32
// arithmetic.
inline std::uint32_t F(const CipherState& s, std::uint32_t x) {
    return ((s.S[0][x >> 24] + s.S[1][(x >> 16) & 0xFF]) ^ s.S[2][(x >> 8) & 0xFF]) +
           s.S[3][x & 0xFF];
}

inline void encipher(const CipherState& s, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Runs two rounds per pass with no swap between them, so after eight passes the halves leave
    // crossed over and take P[17] and P[16].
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

// ECB blocks are independent: four at a time keep the S-box loads of one block from
// waiting on another's, which roughly triples the throughput of one block at a time.
constexpr std::size_t kLanes = 4;

template <bool Encipher> inline void transformLanes(const CipherState& s, std::uint8_t* p) {
    std::uint32_t l[kLanes];
    std::uint32_t r[kLanes];
#pragma GCC unroll 4
    for (std::size_t k = 0; k < kLanes; ++k) {
        l[k] = loadLE(p + 8 * k);
        r[k] = loadLE(p + 8 * k + 4);
    }
#pragma GCC unroll 8
    for (int round = 0; round < 16; round += 2) {
        // Deciphering walks P backwards: round 0 uses P[17] and P[16], and round 14 uses P[3] and
        // P[2], as decipher does.
        const std::uint32_t p0 = s.P[Encipher ? round : 17 - round];
        const std::uint32_t p1 = s.P[Encipher ? round + 1 : 16 - round];
#pragma GCC unroll 4
        for (std::size_t k = 0; k < kLanes; ++k)
            l[k] ^= p0;
#pragma GCC unroll 4
        for (std::size_t k = 0; k < kLanes; ++k)
            r[k] ^= F(s, l[k]) ^ p1;
#pragma GCC unroll 4
        for (std::size_t k = 0; k < kLanes; ++k)
            l[k] ^= F(s, r[k]);
    }
    const std::uint32_t lastL = s.P[Encipher ? 17 : 0];
    const std::uint32_t lastR = s.P[Encipher ? 16 : 1];
#pragma GCC unroll 4
    for (std::size_t k = 0; k < kLanes; ++k) {
        storeLE(p + 8 * k, r[k] ^ lastL);
        storeLE(p + 8 * k + 4, l[k] ^ lastR);
    }
}

template <bool Encipher>
void transformBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length) {
    const std::size_t blocks = length / 8;
    std::size_t block = 0;
    // Groups of four blocks go first, then any leftover blocks one at a time, and bytes past the
    // last whole block stay as they are. A 44-byte buffer has 5 blocks: one group, then block 4
    // alone, with 4 bytes untouched.
    for (; block + kLanes <= blocks; block += kLanes)
        transformLanes<Encipher>(state, buffer + block * 8);
    for (; block < blocks; ++block) {
        std::uint8_t* p = buffer + block * 8;
        std::uint32_t left = loadLE(p);
        std::uint32_t right = loadLE(p + 4);
        if (Encipher)
            encipher(state, left, right);
        else
            decipher(state, left, right);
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
    // The compiler keeps stores through a volatile pointer even though the object is about to be
    // destroyed.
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

// Throws on an empty or overlong key. Otherwise it returns false when the derived tables have a
// repeated S-box entry, and EncryptStream and DecryptBytes then leave their data unchanged.
bool CipherSetKey(CipherState& state, std::string_view key) {
    if (key.empty()) throw ECipherError("Le mot de passe est vide");
    if (key.size() > kMaxKeyLength)
        throw ECipherError("Le mot de passe est trop long (255 octets au plus)");
    CipherReset(state);
    for (std::size_t i = 0; i < 72; ++i) {
        // The key is cycled over 72 bytes, four per P word, high byte first: with key "abc", P[0]
        // is XORed with the bytes a, b, c, a.
        const auto byte = static_cast<std::uint8_t>(key[i % key.size()]);
        state.P[i / 4] ^= std::uint32_t(byte) << (8 * (3 - i % 4));
    }
    // One block, starting at zero, is enciphered again and again with the state being rebuilt;
    // each result replaces the next pair of P entries, then of S-box entries.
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
    transformBlocks<true>(state, buffer, length);
}

void DecryptBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length) {
    transformBlocks<false>(state, buffer, length);
}

void PadStream(MemoryStream& stream) {
    // n is 1 to 8: n bytes of 0x01 followed by the byte n bring the size to a multiple of 8. Size
    // 5 gives n = 2 and size 8; size 7 gives n = 8 and size 16.
    const auto n = static_cast<std::uint8_t>(8 - (stream.size() + 1) % 8);
    std::uint8_t pad[9];
    std::memset(pad, 0x01, n);
    pad[n] = n;
    stream.setPosition(stream.size());
    stream.write(pad, n + 1u);
}

void EncryptStream(MemoryStream& stream, std::string_view key) {
    // An empty stream stays empty, with no pad; DecryptBytes likewise returns 0 for no bytes.
    if (stream.size() < 1) return;
    CipherState state;
    if (!CipherSetKey(state, key)) return;
    PadStream(stream);
    EncryptBlocks(state, stream.data(), static_cast<std::size_t>(stream.size()));
}

std::size_t DecryptBytes(std::span<std::uint8_t> bytes, std::string_view key) {
    if (bytes.empty()) return 0;
    CipherState state;
    if (!CipherSetKey(state, key)) return bytes.size();
    DecryptBlocks(state, bytes.data(), bytes.size());
    // The decrypted last byte is the pad count n, and n + 1 bytes are dropped: 16 bytes ending in
    // 8 leave 7.
    const std::size_t padCount = bytes.back();
    if (padCount > bytes.size() - 1)
        throw ECipherError("Les données chiffrées sont endommagées ou le mot de passe est faux");
    return bytes.size() - padCount - 1;
}

void DecryptStream(MemoryStream& stream, std::string_view key) {
    const std::size_t length =
        DecryptBytes({stream.data(), static_cast<std::size_t>(stream.size())}, key);
    stream.setSize(static_cast<std::int64_t>(length));
    if (stream.position() > stream.size()) stream.setPosition(stream.size());
}

StreamEncipherer::StreamEncipherer(const CipherState& state, ByteSink out)
    : state_(state), out_(std::move(out)) {}

void StreamEncipherer::write(std::span<const std::uint8_t> bytes) {
    size_ += bytes.size();
    while (!bytes.empty()) {
        // Fills the buffer up to its end and sends whole blocks out each time it is full; any
        // partial block stays for the next write or for finish.
        const std::size_t n = std::min(bytes.size(), buffer_.size() - fill_);
        std::memcpy(buffer_.data() + fill_, bytes.data(), n);
        fill_ += n;
        bytes = bytes.subspan(n);
        if (fill_ == buffer_.size()) flushWholeBlocks();
    }
}

void StreamEncipherer::flushWholeBlocks() {
    // Encrypts the whole blocks at the front, hands them to the sink and moves the 0 to 7 leftover
    // bytes to the start.
    const std::size_t whole = fill_ / 8 * 8;
    EncryptBlocks(state_, buffer_.data(), whole);
    out_({buffer_.data(), whole});
    std::memmove(buffer_.data(), buffer_.data() + whole, fill_ - whole);
    fill_ -= whole;
}

void StreamEncipherer::finish() {
    if (size_ == 0) return;
    // Uses the same pad as PadStream, computed from the total size written; an empty stream gets
    // none. The padded total is a multiple of 8 and every flush sends whole blocks, so the last
    // flush sends everything still buffered.
    const auto n = static_cast<std::uint8_t>(8 - (size_ + 1) % 8);
    std::uint8_t pad[9];
    std::memset(pad, 0x01, n);
    pad[n] = n;
    write({pad, n + 1u});
    flushWholeBlocks();
}

} // namespace nib
