#pragma once
// Blowfish (16 rounds, ECB) with this file format's own conventions: each block half is a
// little-endian 32-bit word, streams are padded with 0x01 bytes and a trailing pad count, and
// a key whose S-boxes come out with repeated entries is refused (the data stays in the clear).

#include "container/ByteSink.h"
#include "container/MemoryStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nib {

inline constexpr std::size_t kMaxKeyLength = 255;

struct CipherState {
    std::array<std::uint32_t, 18> P;
    std::array<std::array<std::uint32_t, 256>, 4> S;

    CipherState();  // the published initial values
    ~CipherState(); // wipes the key-derived tables
    CipherState(const CipherState&) = delete;
    CipherState& operator=(const CipherState&) = delete;
};

// Back to the published initial values.
void CipherReset(CipherState& state);

// Runs the key schedule from the initial values. Returns false when the key is refused.
// Throws ECipherError for an empty key and for one longer than kMaxKeyLength bytes.
bool CipherSetKey(CipherState& state, std::string_view key);

// Whether CipherSetKey would accept the key (same errors for unusable keys).
bool CipherAcceptsKey(std::string_view key);

// Encipher or decipher the whole 8-byte blocks of the buffer in place; a trailing partial
// block is left as it is.
void EncryptBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length);
void DecryptBlocks(const CipherState& state, std::uint8_t* buffer, std::size_t length);

// Appends n = 8 - ((size + 1) mod 8) bytes 0x01 and then the byte n.
void PadStream(MemoryStream& stream);

// Pads and enciphers a stream given in pieces, as EncryptStream does to a whole one under an
// accepted key, and hands the result on in pieces: the plain bytes are never held whole.
class StreamEncipherer {
public:
    StreamEncipherer(const CipherState& state, ByteSink out);
    void write(std::span<const std::uint8_t> bytes);
    // Pads, enciphers and hands on the rest. Nothing is padded when nothing was written.
    void finish();

private:
    void flushWholeBlocks();

    const CipherState& state_;
    ByteSink out_;
    std::uint64_t size_ = 0;
    std::size_t fill_ = 0;
    std::array<std::uint8_t, 65536> buffer_;
};

// Pads and enciphers the whole stream in place. An empty stream or a refused key leaves the
// stream unchanged.
void EncryptStream(MemoryStream& stream, std::string_view key);

// Deciphers the whole blocks in place and cuts the padding off. An empty stream or a refused
// key leaves the stream unchanged. Throws ECipherError when the pad count is larger than the
// stream (the usual sign of a wrong key) and for an unusable key.
void DecryptStream(MemoryStream& stream, std::string_view key);

// The same on bytes held elsewhere, deciphered in place: returns the length without the
// padding (the whole length when the bytes are empty or the key is refused).
std::size_t DecryptBytes(std::span<std::uint8_t> bytes, std::string_view key);

} // namespace nib
