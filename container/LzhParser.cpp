// The parse follows the classic -lh5- reference coder's structure closely, so that a parse
// from the start of the input gives that coder's symbols exactly.
#include "container/LzhParser.h"

#include "container/LzhFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace nib::lzh {
namespace {

constexpr int NIL = 0;
// Child links hang in 2^15 hash chains after the node slots: chains of about half a node
// keep lookups to one probe, and the last index still fits the unsigned 16-bit link arrays.
constexpr int kHashBits = 15;
constexpr int kMaxHashValue = DICSIZ * 2 + (1 << kHashBits) - 1;
static_assert(kMaxHashValue <= 0xFFFF);
constexpr std::uint16_t PERC_FLAG = 0x8000;

// What an internal node or root keeps, together because the tree walks read them together.
struct Branch {
    std::uint16_t position; // latest window position under the node, maybe with PERC_FLAG
    std::uint8_t level;     // length of the string the node stands for
    std::uint8_t childCount;
};

// The sliding window, its match finder and the lazy parse. Leaves are window positions
// DICSIZ..2*DICSIZ-1, internal nodes 1..DICSIZ-1, and the roots DICSIZ..DICSIZ+255 stand for the
// first byte of a string; children are found through a hash of (parent, next byte).
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> input) : input_(input) {}

    void run(std::size_t history, std::vector<Symbol>& out) {
        initSlide();
        remainder_ = readInput(&text_[DICSIZ], DICSIZ + MAXMATCH);
        matchLen_ = 0;
        pos_ = DICSIZ;
        insertNode();
        // History goes into the tree like any position, but gives no symbols.
        for (std::size_t i = 0; i < history; ++i)
            getNextMatch();
        if (matchLen_ > remainder_) matchLen_ = remainder_;
        while (remainder_ > 0) {
            int lastMatchLen = matchLen_;
            const int lastMatchPos = matchPos_;
            getNextMatch();
            if (matchLen_ > remainder_) matchLen_ = remainder_;
            if (matchLen_ > lastMatchLen || lastMatchLen < THRESHOLD) {
                out.push_back({text_[pos_ - 1], 0});
            } else {
                out.push_back(
                    {static_cast<std::uint16_t>(lastMatchLen + (256 - THRESHOLD)),
                     static_cast<std::uint16_t>((pos_ - lastMatchPos - 2) & (DICSIZ - 1))});
                while (--lastMatchLen > 0)
                    getNextMatch();
                if (matchLen_ > remainder_) matchLen_ = remainder_;
            }
        }
    }

private:
    int readInput(std::uint8_t* into, int length) {
        const std::size_t count = std::min(static_cast<std::size_t>(length), input_.size() - read_);
        if (count > 0) std::memcpy(into, input_.data() + read_, count);
        read_ += count;
        return static_cast<int>(count);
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

    // fresh takes old's place in its hash chain and under its parent.
    void takePlace(int old, int fresh) {
        int t = prev_[old];
        prev_[fresh] = t;
        next_[t] = fresh;
        t = next_[old];
        next_[fresh] = t;
        prev_[t] = fresh;
        parent_[fresh] = parent_[old];
    }

    void split(int old) {
        const int fresh = avail_;
        avail_ = next_[fresh];
        branch_[fresh].childCount = 0;
        takePlace(old, fresh);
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
        takePlace(r, pos);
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
        takePlace(r, s);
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

    std::span<const std::uint8_t> input_;
    std::size_t read_ = 0;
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

} // namespace

void ParseSegment(std::span<const std::uint8_t> input, std::size_t start,
                  std::vector<Symbol>& out) {
    const std::size_t history = std::min<std::size_t>(start, DICSIZ);
    auto parser = std::make_unique<Parser>(input.subspan(start - history));
    parser->run(history, out);
}

} // namespace nib::lzh
