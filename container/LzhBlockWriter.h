#pragma once
// The encoder's output side: symbols gathered into blocks, each sent with its own Huffman
// codes, through a bit stream written most significant bit first.

#include "container/HuffmanCode.h"
#include "container/LzhFormat.h"
#include "container/MemoryStream.h"

#include <bit>
#include <cstdint>

namespace nib::lzh {

// Bits go out most significant first through an 8 KB buffer.
class BitWriter {
public:
    explicit BitWriter(MemoryStream& out) : out_(out) {}

    // Writes the rightmost n bits of x (n <= 16).
    void putBits(int n, unsigned x) {
        if (n < bitCount_) {
            subBitBuf_ |= x << (bitCount_ -= n);
            return;
        }
        putByte(subBitBuf_ | (x >> (n -= bitCount_)));
        if (n < 8) {
            subBitBuf_ = x << (bitCount_ = 8 - n);
        } else {
            putByte(x >> (n - 8));
            subBitBuf_ = x << (bitCount_ = 16 - n);
        }
    }

    void flush() {
        out_.write(buffer_, used_);
        used_ = 0;
    }

private:
    void putByte(unsigned byte) {
        buffer_[used_++] = static_cast<std::uint8_t>(byte);
        if (used_ == kIoBufferSize) flush();
    }

    MemoryStream& out_;
    unsigned subBitBuf_ = 0;
    int bitCount_ = 8;
    std::uint8_t buffer_[kIoBufferSize];
    unsigned used_ = 0;
};

// Buffers symbols with their frequencies and sends a block whenever the buffer is nearly full.
class BlockWriter {
public:
    explicit BlockWriter(MemoryStream& out) : bits_(out) {}

    // A literal (c < 256) or a match (c = length + 253, p = distance - 1).
    void output(unsigned c, unsigned p) {
        if ((outputMask_ >>= 1) == 0) {
            outputMask_ = 1u << 7;
            if (outputPos_ >= kSymbolBufferSize - 3 * 8) {
                sendBlock();
                outputPos_ = 0;
            }
            flagPos_ = outputPos_++;
            buf_[flagPos_] = 0;
        }
        buf_[outputPos_++] = static_cast<std::uint8_t>(c);
        ++cFreq_[c];
        if (c >= 256) {
            buf_[flagPos_] |= static_cast<std::uint8_t>(outputMask_);
            buf_[outputPos_++] = static_cast<std::uint8_t>(p >> 8);
            buf_[outputPos_++] = static_cast<std::uint8_t>(p);
            ++pFreq_[bitLength(p)];
        }
    }

    // Sends the last block and the last partial byte.
    void finish();

private:
    static constexpr unsigned kSymbolBufferSize = 16 * 1024;

    static unsigned bitLength(unsigned p) { return static_cast<unsigned>(std::bit_width(p)); }

    void countTFreq();
    void writePtLen(int n, int nbit, int special);
    void putPt(int symbol) { bits_.putBits(ptLen_[symbol], ptCode_[symbol]); }
    void writeCLen();
    void encodeC(unsigned c) { bits_.putBits(cLen_[c], cCode_[c]); }
    void encodeP(unsigned p);
    void sendBlock();

    BitWriter bits_;
    HuffmanCode huffman_;
    std::uint8_t buf_[kSymbolBufferSize] = {};
    unsigned outputPos_ = 0;
    unsigned outputMask_ = 0;
    unsigned flagPos_ = 0;
    std::uint16_t cFreq_[2 * NC - 1] = {};
    std::uint16_t pFreq_[2 * NP - 1] = {};
    std::uint16_t tFreq_[2 * NT - 1] = {};
    std::uint8_t cLen_[NC] = {};
    std::uint8_t ptLen_[NPT] = {};
    std::uint16_t cCode_[NC] = {};
    std::uint16_t ptCode_[NPT] = {};
};

} // namespace nib::lzh
