// The encoder: a Patricia-tree match finder over a sliding window with one-step lazy
// matching, and blocks of Huffman-coded symbols. Its output is byte for byte the classic
// -lh5- reference coder's, so it follows that coder's structure closely.
#include "container/ContainerErrors.h"
#include "container/HuffmanCode.h"
#include "container/LzhCodec.h"
#include "container/LzhFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace nib {
namespace {

using namespace lzh;

constexpr int NIL = 0;
// Child links hang in 2^15 hash chains after the node slots: chains of about half a node
// keep lookups to one probe, and the last index still fits the unsigned 16-bit link arrays.
constexpr int kHashBits = 15;
constexpr int kMaxHashValue = DICSIZ * 2 + (1 << kHashBits) - 1;
static_assert(kMaxHashValue <= 0xFFFF);
constexpr std::uint16_t PERC_FLAG = 0x8000;
constexpr unsigned kSymbolBufferSize = 16 * 1024;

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

// Symbol blocks: buffered symbols, their frequencies, and the Huffman coding of a block.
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

    void finish() {
        sendBlock();
        bits_.putBits(7, 0); // pushes out the last partial byte
        bits_.flush();
    }

private:
    static unsigned bitLength(unsigned p) {
        unsigned c = 0;
        for (; p; p >>= 1)
            ++c;
        return c;
    }

    void countTFreq() {
        std::fill(std::begin(tFreq_), std::end(tFreq_), 0);
        int n = NC;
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

    void writePtLen(int n, int nbit, int special) {
        while (n > 0 && ptLen_[n - 1] == 0)
            --n;
        bits_.putBits(nbit, static_cast<unsigned>(n));
        int i = 0;
        while (i < n) {
            const int k = ptLen_[i++];
            if (k <= 6)
                bits_.putBits(3, static_cast<unsigned>(k));
            else
                bits_.putBits(k - 3, (1u << (k - 3)) - 2);
            if (i == special) {
                while (i < 6 && ptLen_[i] == 0)
                    ++i;
                bits_.putBits(2, static_cast<unsigned>(i - 3) & 3);
            }
        }
    }

    void putPt(int symbol) { bits_.putBits(ptLen_[symbol], ptCode_[symbol]); }

    void writeCLen() {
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

    void encodeC(unsigned c) { bits_.putBits(cLen_[c], cCode_[c]); }

    void encodeP(unsigned p) {
        const unsigned c = bitLength(p);
        putPt(static_cast<int>(c));
        if (c > 1) bits_.putBits(static_cast<int>(c - 1), p & (0xFFFFu >> (17 - c)));
    }

    void sendBlock() {
        int root = huffman_.build(NC, cFreq_, cLen_, cCode_);
        const unsigned size = cFreq_[root];
        bits_.putBits(16, size);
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
        for (unsigned i = 0; i < size; ++i) {
            if (i % 8 == 0)
                flags = buf_[pos++];
            else
                flags <<= 1;
            if (flags & 0x80) {
                encodeC(buf_[pos++] + 256u);
                unsigned k = unsigned(buf_[pos++]) << 8;
                k += buf_[pos++];
                encodeP(k);
            } else {
                encodeC(buf_[pos++]);
            }
        }
        std::fill(cFreq_, cFreq_ + NC, 0);
        std::fill(pFreq_, pFreq_ + NP, 0);
    }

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

// What an internal node or root keeps, together because the tree walks read them together.
struct Branch {
    std::uint16_t position; // latest window position under the node, maybe with PERC_FLAG
    std::uint8_t level;     // length of the string the node stands for
    std::uint8_t childCount;
};

// The sliding window and its match finder. Leaves are window positions DICSIZ..2*DICSIZ-1,
// internal nodes 1..DICSIZ-1, and the roots DICSIZ..DICSIZ+255 stand for the first byte of a
// string; children are found through a hash of (parent, next byte).
class Encoder {
public:
    Encoder(MemoryStream& source, MemoryStream& destination)
        : source_(source), blocks_(destination) {}

    void run() {
        initSlide();
        remainder_ = readInput(&text_[DICSIZ], DICSIZ + MAXMATCH);
        matchLen_ = 0;
        pos_ = DICSIZ;
        insertNode();
        if (matchLen_ > remainder_) matchLen_ = remainder_;
        while (remainder_ > 0) {
            int lastMatchLen = matchLen_;
            const int lastMatchPos = matchPos_;
            getNextMatch();
            if (matchLen_ > remainder_) matchLen_ = remainder_;
            if (matchLen_ > lastMatchLen || lastMatchLen < THRESHOLD) {
                blocks_.output(text_[pos_ - 1], 0);
            } else {
                blocks_.output(static_cast<unsigned>(lastMatchLen + (256 - THRESHOLD)),
                               static_cast<unsigned>(pos_ - lastMatchPos - 2) & (DICSIZ - 1));
                while (--lastMatchLen > 0)
                    getNextMatch();
                if (matchLen_ > remainder_) matchLen_ = remainder_;
            }
        }
        blocks_.finish();
    }

private:
    int readInput(std::uint8_t* into, int length) {
        return static_cast<int>(source_.read(into, static_cast<std::size_t>(length)));
    }

    // For a given parent each next byte has its own chain, so a walk stops at the first node
    // of that parent; mixing the parent in keeps the chains short.
    static int hash(int p, int c) {
        const unsigned mixed = (static_cast<unsigned>(p) * 0x9E3779B1u) >> (32 - kHashBits);
        return DICSIZ * 2 + static_cast<int>(mixed ^ static_cast<unsigned>(c));
    }

    void initSlide() {
        for (int i = DICSIZ; i <= DICSIZ + 255; ++i) {
            branch_[i].level = 1;
            branch_[i].position = NIL;
        }
        for (int i = DICSIZ; i < DICSIZ * 2; ++i)
            parent_[i] = NIL;
        avail_ = 1;
        for (int i = 1; i < DICSIZ - 1; ++i)
            next_[i] = i + 1;
        next_[DICSIZ - 1] = NIL;
        for (int i = DICSIZ * 2; i <= kMaxHashValue; ++i)
            next_[i] = NIL;
    }

    int child(int q, int c) {
        int r = next_[hash(q, c)];
        while (r != NIL && parent_[r] != q)
            r = next_[r];
        return r;
    }

    void makeChild(int q, int c, int r) {
        const int h = hash(q, c);
        const int t = next_[h];
        next_[h] = r;
        next_[r] = t;
        prev_[t] = r;
        prev_[r] = h;
        parent_[r] = q;
        ++branch_[q].childCount;
    }

    void split(int old) {
        const int fresh = avail_;
        avail_ = next_[fresh];
        branch_[fresh].childCount = 0;
        int t = prev_[old];
        prev_[fresh] = t;
        next_[t] = fresh;
        t = next_[old];
        next_[fresh] = t;
        prev_[t] = fresh;
        parent_[fresh] = parent_[old];
        branch_[fresh].level = static_cast<std::uint8_t>(matchLen_);
        branch_[fresh].position = static_cast<std::uint16_t>(pos_);
        makeChild(fresh, text_[matchPos_ + matchLen_], old);
        makeChild(fresh, text_[pos_ + matchLen_], pos_);
    }

    // The search keeps its length and positions in locals: the byte-sized stores into the
    // tree may alias any member, which would otherwise be reloaded after each of them.
    void insertNode() {
        const int pos = pos_;
        int len = matchLen_;
        int q;
        int r;
        if (len >= 4) {
            // The previous match, one byte on, is at least matchLen - 1 long: start from
            // the deepest node of that string instead of the root.
            --len;
            r = (matchPos_ + 1) | DICSIZ;
            while ((q = parent_[r]) == NIL)
                r = next_[r];
            while (branch_[q].level >= len) {
                r = q;
                q = parent_[q];
            }
            int t = q;
            while (branch_[t].position & PERC_FLAG) {
                branch_[t].position = static_cast<std::uint16_t>(pos);
                t = parent_[t];
            }
            if (t < DICSIZ) branch_[t].position = static_cast<std::uint16_t>(pos | PERC_FLAG);
        } else {
            q = text_[pos] + DICSIZ;
            const int c = text_[pos + 1];
            if ((r = child(q, c)) == NIL) {
                makeChild(q, c, pos);
                matchLen_ = 1;
                return;
            }
            len = 2;
        }
        int matchPos;
        for (;;) {
            int j;
            if (r >= DICSIZ) {
                j = MAXMATCH;
                matchPos = r;
            } else {
                j = branch_[r].level;
                matchPos = branch_[r].position & ~PERC_FLAG;
            }
            if (matchPos >= pos) matchPos -= DICSIZ;
            const std::uint8_t* t1 = &text_[pos + len];
            const std::uint8_t* t2 = &text_[matchPos + len];
            while (len < j) {
                if (*t1 != *t2) {
                    matchLen_ = len;
                    matchPos_ = matchPos;
                    split(r);
                    return;
                }
                ++len;
                ++t1;
                ++t2;
            }
            if (len >= MAXMATCH) break;
            branch_[r].position = static_cast<std::uint16_t>(pos);
            q = r;
            if ((r = child(q, *t1)) == NIL) {
                makeChild(q, *t1, pos);
                matchLen_ = len;
                matchPos_ = matchPos;
                return;
            }
            ++len;
        }
        matchLen_ = len;
        matchPos_ = matchPos;
        // A full-length match: the new position takes the old leaf's place in the tree.
        int t = prev_[r];
        prev_[pos] = t;
        next_[t] = pos;
        t = next_[r];
        next_[pos] = t;
        prev_[t] = pos;
        parent_[pos] = q;
        parent_[r] = NIL;
        next_[r] = pos; // lets a later search find the leaf that replaced r
    }

    void deleteNode() {
        const int pos = pos_;
        if (parent_[pos] == NIL) return;
        int r = prev_[pos];
        int s = next_[pos];
        next_[r] = s;
        prev_[s] = r;
        r = parent_[pos];
        parent_[pos] = NIL;
        if (r >= DICSIZ || --branch_[r].childCount > 1) return;
        // r keeps one child: remove r and hang that child on r's parent.
        int t = branch_[r].position & ~PERC_FLAG;
        if (t >= pos) t -= DICSIZ;
        s = t;
        int q = parent_[r];
        int u;
        while ((u = branch_[q].position) & PERC_FLAG) {
            u &= ~PERC_FLAG;
            if (u >= pos) u -= DICSIZ;
            if (u > s) s = u;
            branch_[q].position = static_cast<std::uint16_t>(s | DICSIZ);
            q = parent_[q];
        }
        if (q < DICSIZ) {
            if (u >= pos) u -= DICSIZ;
            if (u > s) s = u;
            branch_[q].position = static_cast<std::uint16_t>(s | DICSIZ | PERC_FLAG);
        }
        s = child(r, text_[t + branch_[r].level]);
        t = prev_[s];
        u = next_[s];
        next_[t] = u;
        prev_[u] = t;
        t = prev_[r];
        next_[t] = s;
        prev_[s] = t;
        t = next_[r];
        prev_[t] = s;
        next_[s] = t;
        parent_[s] = parent_[r];
        parent_[r] = NIL;
        next_[r] = avail_;
        avail_ = r;
    }

    void getNextMatch() {
        --remainder_;
        if (++pos_ == DICSIZ * 2) {
            std::memmove(&text_[0], &text_[DICSIZ], DICSIZ + MAXMATCH);
            remainder_ += readInput(&text_[DICSIZ + MAXMATCH], DICSIZ);
            pos_ = DICSIZ;
        }
        // Start fetching the first link the search will read while the deletion runs.
        if (matchLen_ >= 4)
            __builtin_prefetch(&parent_[((matchPos_ + 1) & (DICSIZ - 1)) | DICSIZ]);
        else
            __builtin_prefetch(&next_[hash(text_[pos_] + DICSIZ, text_[pos_ + 1])]);
        deleteNode();
        insertNode();
    }

    MemoryStream& source_;
    BlockWriter blocks_;
    int pos_ = 0;
    int matchPos_ = 0;
    int avail_ = 0;
    int remainder_ = 0;
    int matchLen_ = 0;
    std::uint8_t text_[DICSIZ * 2 + MAXMATCH] = {};
    Branch branch_[DICSIZ + 256] = {};
    std::int16_t parent_[DICSIZ * 2] = {};
    std::uint16_t prev_[DICSIZ * 2] = {};
    std::uint16_t next_[kMaxHashValue + 1] = {};
};

void writeSize(MemoryStream& out, std::int32_t size) {
    const auto v = static_cast<std::uint32_t>(size);
    const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
    out.write(bytes, 4);
}

} // namespace

void CompressStream(MemoryStream& source, MemoryStream& destination) {
    const std::int64_t size = source.remaining();
    if (size > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("Données trop grandes pour la compression (2 Go au plus)");
    writeSize(destination, static_cast<std::int32_t>(size));
    auto encoder = std::make_unique<Encoder>(source, destination);
    encoder->run();
    source.setPosition(source.size());
}

} // namespace nib
