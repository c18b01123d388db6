// The decoder: per block, three Huffman tables read from the block head, then literals and
// window copies. Damaged or out-of-format heads raise ECorruptFile; the decoder never reads
// or writes outside its tables and always ends once the original size is produced.
#include "container/ContainerErrors.h"
#include "container/LzhCodec.h"
#include "container/LzhFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace nib {
namespace {

using namespace lzh;

// Reads the bit stream most significant bit first; past its end it supplies zero bits.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t length)
        : begin_(data), p_(data), end_(data + length) {
        refill();
    }

    // Whether the bits consumed so far all came from the stream itself.
    bool withinStream() const {
        return (std::uint64_t(p_ - begin_) + padding_) * 8 - std::uint64_t(count_) <=
               std::uint64_t(end_ - begin_) * 8;
    }

    // The next 16 bits, without consuming them.
    unsigned peek16() const { return static_cast<unsigned>(acc_ >> 48); }

    void skip(int n) {
        acc_ <<= n;
        count_ -= n;
        if (count_ < 32) refill();
    }

    unsigned getBits(int n) {
        if (n == 0) return 0;
        const auto x = static_cast<unsigned>(acc_ >> (64 - n));
        skip(n);
        return x;
    }

private:
    void refill() {
        if (end_ - p_ >= 8) {
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i)
                word = (word << 8) | p_[i];
            const int take = (64 - count_) / 8;
            acc_ |= (take == 8 ? word : word >> (64 - 8 * take)) << (64 - count_ - 8 * take);
            p_ += take;
            count_ += 8 * take;
            return;
        }
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (p_ < end_)
                byte = *p_++;
            else
                ++padding_;
            acc_ |= byte << (56 - count_);
            count_ += 8;
        }
    }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint64_t padding_ = 0; // zero bytes supplied past the end
    std::uint64_t acc_ = 0;     // next bit at bit 63
    int count_ = 0;
};

class Decoder {
public:
    Decoder(const std::uint8_t* bits, std::size_t length) : in_(bits, length) {}

    // Produces count bytes at out, the output position `at`. The bytes before out hold the
    // output so far, at least the last DICSIZ of it; a copy from before the output's start
    // reads zero bytes, as from the decoder's fresh window.
    void decode(std::uint8_t* out, std::size_t count, std::uint64_t at) {
        std::size_t r = 0;
        if (copyLeft_ > 0 && copy(out, r, count, at)) return;
        for (;;) {
            const unsigned c = decodeC();
            if (c <= 255) {
                out[r] = static_cast<std::uint8_t>(c);
                if (++r == count) return;
                continue;
            }
            copyLeft_ = c - (256 - THRESHOLD);
            copyDistance_ = decodeP() + 1;
            if (copy(out, r, count, at)) return;
        }
    }

    bool withinStream() const { return in_.withinStream(); }

private:
    [[noreturn]] static void corrupt() { throw ECorruptFile(); }

    // Carries on the pending copy; true when it filled the request.
    bool copy(std::uint8_t* out, std::size_t& r, std::size_t count, std::uint64_t at) {
        const std::size_t n = std::min<std::size_t>(copyLeft_, count - r);
        std::uint8_t* to = out + r;
        if (at + r < copyDistance_) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t where = at + r + i;
                to[i] = where < copyDistance_
                            ? 0
                            : to[static_cast<std::ptrdiff_t>(i) - std::ptrdiff_t(copyDistance_)];
            }
        } else {
            // A copy may read bytes it has just produced: eight at a time only when they
            // lie far enough back, the rest byte by byte.
            const std::uint8_t* from = to - copyDistance_;
            std::size_t i = 0;
            if (copyDistance_ >= 8) {
                for (; i + 8 <= n; i += 8) {
                    std::uint64_t eight;
                    std::memcpy(&eight, from + i, 8);
                    std::memcpy(to + i, &eight, 8);
                }
            }
            for (; i < n; ++i)
                to[i] = from[i];
        }
        r += n;
        copyLeft_ -= static_cast<unsigned>(n);
        return r == count;
    }

    // Canonical decoding table: codes up to tableBits long fill their slots; longer ones
    // continue in a tree below the slot of their first bits.
    void makeTable(int nchar, const std::uint8_t* bitLen, int tableBits, std::uint16_t* table) {
        unsigned count[17] = {};
        unsigned weight[17];
        unsigned start[18];
        for (int i = 0; i < nchar; ++i)
            ++count[bitLen[i]];
        start[1] = 0;
        for (int i = 1; i <= 16; ++i)
            start[i + 1] = start[i] + (count[i] << (16 - i));
        if (start[17] != (1u << 16)) corrupt();

        const int jutBits = 16 - tableBits;
        int i = 1;
        for (; i <= tableBits; ++i) {
            start[i] >>= jutBits;
            weight[i] = 1u << (tableBits - i);
        }
        for (; i <= 16; ++i)
            weight[i] = 1u << (16 - i);

        // Slots past the short codes are the roots of the trees of the long ones.
        unsigned k = start[tableBits + 1] >> jutBits;
        std::fill(table + k, table + (1u << tableBits), 0);

        unsigned avail = static_cast<unsigned>(nchar);
        const unsigned mask = 1u << (15 - tableBits);
        for (int ch = 0; ch < nchar; ++ch) {
            const int len = bitLen[ch];
            if (len == 0) continue;
            const unsigned nextCode = start[len] + weight[len];
            if (len <= tableBits) {
                std::fill(table + start[len], table + nextCode, static_cast<std::uint16_t>(ch));
            } else {
                k = start[len];
                std::uint16_t* p = &table[k >> jutBits];
                for (int n = len - tableBits; n != 0; --n) {
                    if (*p == 0) {
                        if (avail >= static_cast<unsigned>(kTreeSize)) corrupt();
                        right_[avail] = left_[avail] = 0;
                        *p = static_cast<std::uint16_t>(avail++);
                    }
                    p = (k & mask) ? &right_[*p] : &left_[*p];
                    k <<= 1;
                }
                *p = static_cast<std::uint16_t>(ch);
            }
            start[len] = nextCode;
        }
    }

    // Follows the tree below a table slot; bits are taken from the one below the table's.
    unsigned walk(unsigned j, unsigned alphabet, unsigned mask) {
        const unsigned bits = in_.peek16();
        while (j >= alphabet) {
            if (mask == 0 || j >= static_cast<unsigned>(kTreeSize)) corrupt();
            j = (bits & mask) ? right_[j] : left_[j];
            mask >>= 1;
        }
        return j;
    }

    void readPtLen(int nn, int nbit, int special) {
        const int n = static_cast<int>(in_.getBits(nbit));
        if (n > nn) corrupt();
        if (n == 0) {
            const unsigned c = in_.getBits(nbit);
            if (c >= static_cast<unsigned>(nn)) corrupt();
            std::fill(ptLen_, ptLen_ + nn, 0);
            std::fill(std::begin(ptTable_), std::end(ptTable_), static_cast<std::uint16_t>(c));
            return;
        }
        int i = 0;
        while (i < n) {
            int c = static_cast<int>(in_.peek16() >> 13);
            if (c == 7) {
                unsigned mask = 1u << 12;
                while (mask & in_.peek16()) {
                    mask >>= 1;
                    ++c;
                }
                if (c > kMaxCodeLength) corrupt();
            }
            in_.skip(c < 7 ? 3 : c - 3);
            ptLen_[i++] = static_cast<std::uint8_t>(c);
            if (i == special) {
                for (int zeros = static_cast<int>(in_.getBits(2)); zeros > 0; --zeros)
                    ptLen_[i++] = 0;
            }
        }
        while (i < nn)
            ptLen_[i++] = 0;
        makeTable(nn, ptLen_, 8, ptTable_);
    }

    void readCLen() {
        const int n = static_cast<int>(in_.getBits(CBIT));
        if (n > NC) corrupt();
        if (n == 0) {
            const unsigned c = in_.getBits(CBIT);
            if (c >= static_cast<unsigned>(NC)) corrupt();
            std::fill(cLen_, cLen_ + NC, 0);
            std::fill(std::begin(cTable_), std::end(cTable_), static_cast<std::uint16_t>(c));
            return;
        }
        int i = 0;
        while (i < n) {
            const unsigned c = walk(ptTable_[in_.peek16() >> 8], NT, 1u << 7);
            in_.skip(ptLen_[c]);
            if (c > 2) {
                cLen_[i++] = static_cast<std::uint8_t>(c - 2);
                continue;
            }
            int zeros = 1;
            if (c == 1)
                zeros = static_cast<int>(in_.getBits(4)) + 3;
            else if (c == 2)
                zeros = static_cast<int>(in_.getBits(CBIT)) + 20;
            if (i + zeros > NC) corrupt();
            std::fill(cLen_ + i, cLen_ + i + zeros, 0);
            i += zeros;
        }
        std::fill(cLen_ + i, cLen_ + NC, 0);
        makeTable(NC, cLen_, 12, cTable_);
    }

    unsigned decodeC() {
        if (blockLeft_ == 0) {
            blockLeft_ = static_cast<std::uint16_t>(in_.getBits(16));
            readPtLen(NT, TBIT, 3);
            readCLen();
            readPtLen(NP, PBIT, -1);
        }
        --blockLeft_;
        const unsigned j = walk(cTable_[in_.peek16() >> 4], NC, 1u << 3);
        in_.skip(cLen_[j]);
        return j;
    }

    unsigned decodeP() {
        unsigned j = walk(ptTable_[in_.peek16() >> 8], NP, 1u << 7);
        in_.skip(ptLen_[j]);
        if (j != 0) j = (1u << (j - 1)) + in_.getBits(static_cast<int>(j - 1));
        return j;
    }

    BitReader in_;
    // 16 bits wide as in the block head: a head announcing 0 symbols serves 65536.
    std::uint16_t blockLeft_ = 0;
    unsigned copyLeft_ = 0;
    unsigned copyDistance_ = 0;
    std::uint8_t cLen_[NC] = {};
    std::uint8_t ptLen_[NPT] = {};
    std::uint16_t cTable_[4096] = {};
    std::uint16_t ptTable_[256] = {};
    std::uint16_t left_[kTreeSize] = {};
    std::uint16_t right_[kTreeSize] = {};
};

// The original size from the size field; throws for a missing field and for sizes the
// options reject.
std::int64_t originalSizeOf(std::span<const std::uint8_t> compressed,
                            const DecompressOptions& options) {
    if (compressed.size() < 4) throw ECorruptFile();
    const auto size = static_cast<std::int32_t>(
        std::uint32_t(compressed[0]) | std::uint32_t(compressed[1]) << 8 |
        std::uint32_t(compressed[2]) << 16 | std::uint32_t(compressed[3]) << 24);
    if (size > options.maxOriginalSize) throw ECorruptFile();
    return size;
}

// Decodes size bytes into out (with the history rules of Decoder::decode), DICSIZ at a time;
// done counts the bytes of the whole steps produced, which are all a failure leaves.
class Expander {
public:
    Expander(std::span<const std::uint8_t> compressed, const DecompressOptions& options)
        : decoder_(std::make_unique<Decoder>(compressed.data() + 4, compressed.size() - 4)),
          rejectTruncated_(options.rejectTruncated) {}

    void expand(std::uint8_t* out, std::size_t size, std::uint64_t at, std::size_t& done) {
        while (done < size) {
            const std::size_t step = std::min<std::size_t>(size - done, DICSIZ);
            decoder_->decode(out + done, step, at + done);
            if (rejectTruncated_ && !decoder_->withinStream()) throw ECorruptFile();
            done += step;
        }
    }

private:
    std::unique_ptr<Decoder> decoder_;
    bool rejectTruncated_;
};

constexpr std::size_t kSinkPiece = std::size_t(1) << 20;
// Real data seldom expands more than tenfold; beyond this, room is given as output comes.
constexpr std::size_t kPlausibleRatio = 64;

} // namespace

void DecompressBytes(std::span<const std::uint8_t> compressed, const ByteSink& sink,
                     const DecompressOptions& options) {
    const std::int64_t originalSize = originalSizeOf(compressed, options);
    if (originalSize <= 0) return;
    Expander expander(compressed, options);
    // The last DICSIZ bytes handed on stay in front as the history of the next piece.
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(DICSIZ + kSinkPiece);
    std::uint64_t at = 0;
    std::size_t history = 0;
    for (auto left = static_cast<std::uint64_t>(originalSize); left > 0;) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, kSinkPiece));
        std::size_t done = 0;
        try {
            expander.expand(buffer.get() + history, piece, at, done);
        } catch (...) {
            sink({buffer.get() + history, done});
            throw;
        }
        sink({buffer.get() + history, piece});
        at += piece;
        left -= piece;
        const std::size_t kept = std::min<std::size_t>(history + piece, DICSIZ);
        std::memmove(buffer.get(), buffer.get() + history + piece - kept, kept);
        history = kept;
    }
}

void DecompressBytes(std::span<const std::uint8_t> compressed, MemoryStream& destination,
                     const DecompressOptions& options) {
    if (destination.position() < destination.size()) {
        // Writing over bytes already there: a failure must leave the ones not reached.
        DecompressBytes(
            compressed, [&](std::span<const std::uint8_t> piece) { destination.write(piece); },
            options);
        return;
    }
    const std::int64_t originalSize = originalSizeOf(compressed, options);
    if (originalSize <= 0) return;
    Expander expander(compressed, options);
    // Decoded straight into the destination. The size field sizes it at once when the
    // stream is long enough to plausibly hold that much; a short stream claiming a huge size
    // (damaged or hostile) gets room as its output actually grows, in whole steps.
    const auto size = static_cast<std::size_t>(originalSize);
    const std::size_t plausible =
        (compressed.size() * kPlausibleRatio + kSinkPiece) / DICSIZ * DICSIZ;
    const auto start = static_cast<std::size_t>(destination.position());
    std::size_t room = std::min(size, plausible);
    std::size_t done = 0;
    try {
        for (;;) {
            destination.reserve(start + room);
            destination.setSize(static_cast<std::int64_t>(start + room));
            expander.expand(destination.data() + start, room, 0, done);
            if (room == size) break;
            room = std::min(size, room * 2);
        }
    } catch (...) {
        destination.setSize(static_cast<std::int64_t>(start + done));
        destination.setPosition(destination.size());
        throw;
    }
    destination.setPosition(destination.size());
}

void DecompressStream(MemoryStream& source, MemoryStream& destination,
                      const DecompressOptions& options) {
    const std::span<const std::uint8_t> compressed = source.bytes().subspan(
        static_cast<std::size_t>(std::min(source.position(), source.size())));
    source.setPosition(source.size());
    if (compressed.size() < 4) throw ECorruptFile();
    DecompressBytes(compressed, destination, options);
}

} // namespace nib
