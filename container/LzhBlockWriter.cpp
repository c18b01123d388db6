// Block sending: the Huffman codes of a block from its symbol frequencies, the code-length
// tables that describe them, then the buffered symbols.
#include "container/LzhBlockWriter.h"

#include <algorithm>
#include <iterator>

namespace nib::lzh {

void BlockWriter::finish() {
    sendBlock();
    // Seven zero bits complete a pending partial byte; with none pending, bitCount_ is 8, so
    // nothing is emitted.
    bits_.putBits(7, 0); // pushes out the last partial byte
    bits_.flush();
}

void BlockWriter::countTFreq() {
    std::fill(std::begin(tFreq_), std::end(tFreq_), 0);
    int n = NC;
    // Trailing zero lengths are not sent; writeCLen trims the same way, and the two must agree so
    // that the t-code covers every symbol writeCLen emits.
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k != 0) {
            ++tFreq_[k + 2];
            continue;
        }
        int count = 1;
        while (i < n && cLen_[i] == 0)
            ++i, ++count;
        // Zero runs of 1 or 2 are that many symbols 0, 3 to 18 is symbol 1 plus 4 bits, 19 is a 0
        // and then an 18-run, and 20 or more is symbol 2 plus CBIT bits of count - 20.
        if (count <= 2) {
            tFreq_[0] += static_cast<std::uint16_t>(count);
        } else if (count <= 18) {
            ++tFreq_[1];
        } else if (count == 19) {
            ++tFreq_[0];
            ++tFreq_[1];
        } else {
            ++tFreq_[2];
        }
    }
}

void BlockWriter::writePtLen(int n, int nbit, int special) {
    while (n > 0 && ptLen_[n - 1] == 0)
        --n;
    bits_.putBits(nbit, static_cast<unsigned>(n));
    int i = 0;
    while (i < n) {
        const int k = ptLen_[i++];
        // Lengths up to 6 take 3 bits; longer ones are sent as ones ending in a 0, so 7 is 1110
        // and 8 is 11110.
        if (k <= 6)
            bits_.putBits(3, static_cast<unsigned>(k));
        else
            bits_.putBits(k - 3, (1u << (k - 3)) - 2);
        // After entry special, 2 bits tell how many of the entries up to index 5 are zero and
        // skipped: lengths 0, 0, 5 at 3..5 write 2. A special of -1 never matches.
        if (i == special) {
            while (i < 6 && ptLen_[i] == 0)
                ++i;
            bits_.putBits(2, static_cast<unsigned>(i - 3) & 3);
        }
    }
}

void BlockWriter::writeCLen() {
    int n = NC;
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    bits_.putBits(CBIT, static_cast<unsigned>(n));
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k != 0) {
            putPt(k + 2);
            continue;
        }
        int count = 1;
        while (i < n && cLen_[i] == 0)
            ++i, ++count;
        if (count <= 2) {
            for (int z = 0; z < count; ++z)
                putPt(0);
        } else if (count <= 18) {
            putPt(1);
            bits_.putBits(4, static_cast<unsigned>(count - 3));
        } else if (count == 19) {
            putPt(0);
            putPt(1);
            bits_.putBits(4, 15);
        } else {
            putPt(2);
            bits_.putBits(CBIT, static_cast<unsigned>(count - 20));
        }
    }
}

void BlockWriter::encodeP(unsigned p) {
    const unsigned c = bitLength(p);
    putPt(static_cast<int>(c));
    // The symbol is p's bit width c, then the c-1 bits below its leading 1: p = 13 sends symbol 4
    // and then 101, while p of 0 or 1 sends no extra bits.
    if (c > 1) bits_.putBits(static_cast<int>(c - 1), p & (0xFFFFu >> (17 - c)));
}

void BlockWriter::sendBlock() {
    int root = huffman_.build(NC, cFreq_, cLen_, cCode_);
    // With two or more symbols the root holds the total; with one symbol it holds that symbol's
    // count. Either way size is the number of buffered symbols.
    const unsigned size = cFreq_[root];
    bits_.putBits(16, size);
    // A single character symbol needs no tables: an empty t table and an empty c table are each
    // followed by the one symbol to use.
    if (root >= NC) {
        countTFreq();
        root = huffman_.build(NT, tFreq_, ptLen_, ptCode_);
        if (root >= NT) {
            writePtLen(NT, TBIT, 3);
        } else {
            bits_.putBits(TBIT, 0);
            bits_.putBits(TBIT, static_cast<unsigned>(root));
        }
        writeCLen();
    } else {
        bits_.putBits(TBIT, 0);
        bits_.putBits(TBIT, 0);
        bits_.putBits(CBIT, 0);
        bits_.putBits(CBIT, static_cast<unsigned>(root));
    }
    root = huffman_.build(NP, pFreq_, ptLen_, ptCode_);
    if (root >= NP) {
        writePtLen(NP, PBIT, -1);
    } else {
        bits_.putBits(PBIT, 0);
        bits_.putBits(PBIT, static_cast<unsigned>(root));
    }
    unsigned pos = 0;
    unsigned flags = 0;
    // Each group of eight symbols is preceded by a flag byte whose bits, from the top, mark
    // matches; a match is stored as a length byte and two distance bytes.
    for (unsigned i = 0; i < size; ++i) {
        if (i % 8 == 0)
            flags = buf_[pos++];
        else
            flags <<= 1;
        if (flags & 0x80) {
            // The stored byte is c cut to 8 bits, so 256 is added back.
            encodeC(buf_[pos++] + 256u);
            unsigned k = unsigned(buf_[pos++]) << 8;
            k += buf_[pos++];
            encodeP(k);
        } else {
            encodeC(buf_[pos++]);
        }
    }
    // Only the c and p counts are cleared; countTFreq refills tFreq_ for each block.
    std::fill(cFreq_, cFreq_ + NC, 0);
    std::fill(pFreq_, pFreq_ + NP, 0);
}

} // namespace nib::lzh
