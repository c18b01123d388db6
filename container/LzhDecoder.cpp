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

    // Produces count (<= DICSIZ) bytes into the window, whose start is an output position
    // that is a multiple of DICSIZ.
    void decode(unsigned count) {
        unsigned r = 0;
        while (copyLeft_ > 0) {
            --copyLeft_;
            window_[r] = window_[copyFrom_];
            copyFrom_ = (copyFrom_ + 1) & (DICSIZ - 1);
            if (++r == count) return;
        }
        for (;;) {
            const unsigned c = decodeC();
            if (c <= 255) {
                window_[r] = static_cast<std::uint8_t>(c);
                if (++r == count) return;
                continue;
            }
            copyLeft_ = static_cast<int>(c) - (256 - THRESHOLD);
            copyFrom_ = (r - decodeP() - 1) & (DICSIZ - 1);
            while (copyLeft_ > 0) {
                --copyLeft_;
                window_[r] = window_[copyFrom_];
                copyFrom_ = (copyFrom_ + 1) & (DICSIZ - 1);
                if (++r == count) return;
            }
        }
    }

    const std::uint8_t* window() const { return window_; }
    bool withinStream() const { return in_.withinStream(); }

private:
    [[noreturn]] static void corrupt() { throw ECorruptFile(); }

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
    int copyLeft_ = 0;
    unsigned copyFrom_ = 0;
    std::uint8_t cLen_[NC] = {};
    std::uint8_t ptLen_[NPT] = {};
    std::uint16_t cTable_[4096] = {};
    std::uint16_t ptTable_[256] = {};
    std::uint16_t left_[kTreeSize] = {};
    std::uint16_t right_[kTreeSize] = {};
    std::uint8_t window_[DICSIZ] = {};
};

} // namespace

void DecompressStream(MemoryStream& source, MemoryStream& destination,
                      const DecompressOptions& options) {
    std::uint8_t sizeField[4];
    if (source.read(sizeField, 4) < 4) throw ECorruptFile();
    const auto originalSize = static_cast<std::int32_t>(
        std::uint32_t(sizeField[0]) | std::uint32_t(sizeField[1]) << 8 |
        std::uint32_t(sizeField[2]) << 16 | std::uint32_t(sizeField[3]) << 24);
    if (originalSize > options.maxOriginalSize) throw ECorruptFile();
    const auto bitsLength = static_cast<std::size_t>(source.remaining());
    const std::uint8_t* bits = source.data() + source.position();
    source.setPosition(source.size());
    if (originalSize <= 0) return;

    auto decoder = std::make_unique<Decoder>(bits, bitsLength);
    destination.reserve(static_cast<std::size_t>(destination.position()) +
                        std::min<std::size_t>(static_cast<std::size_t>(originalSize), 1u << 24));
    for (std::int64_t left = originalSize; left > 0;) {
        const auto chunk = static_cast<unsigned>(std::min<std::int64_t>(left, DICSIZ));
        decoder->decode(chunk);
        if (options.rejectTruncated && !decoder->withinStream()) throw ECorruptFile();
        destination.write(decoder->window(), chunk);
        left -= chunk;
    }
}

} // namespace nib
