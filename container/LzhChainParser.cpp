// The quick parse: hash chains over three-byte prefixes, searched to a bounded depth, and the
// same one-step lazy rule as the tree parse. It reads the input in place: no sliding copy.
#include "container/LzhParser.h"

#include "container/LzhFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace nib::lzh {
namespace {

constexpr int kHashBits = 15;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// The farthest a match may reach back: every slot of the chain ring still holds its position.
constexpr std::size_t kMaxDistance = DICSIZ - 1;
// Candidates looked at per search, and fewer once the match to beat is already good. On
// documents these give streams about 1% larger than longest matches at a fraction of the time;
// a search that stops early on long matches costs far more on repetitive markup.
constexpr int kChainDepth = 48;
constexpr std::size_t kGoodLength = 16;
// A match this long is taken without looking one byte further for a longer one.
constexpr std::size_t kLazyLength = 64;

class ChainParser {
public:
    explicit ChainParser(std::span<const std::uint8_t> input)
        : in_(input.data()), n_(input.size()) {
        std::fill(std::begin(head_), std::end(head_), kNone);
    }

    void run(std::size_t history, std::vector<Symbol>& out) {
        for (std::size_t i = 0; i < history; ++i)
            insert(i);
        std::size_t i = history;
        std::size_t prevLength = 0;
        std::size_t prevDistance = 0;
        bool pending = false; // the byte before i waits to become a literal or a match
        while (i < n_) {
            insert(i);
            std::size_t length = 0;
            std::size_t distance = 0;
            if (prevLength < kLazyLength) search(i, prevLength, length, distance);
            if (prevLength >= THRESHOLD && length <= prevLength) {
                out.push_back({static_cast<std::uint16_t>(prevLength + (256 - THRESHOLD)),
                               static_cast<std::uint16_t>(prevDistance - 1)});
                const std::size_t end = i - 1 + prevLength;
                while (++i < end)
                    insert(i);
                prevLength = 0;
                pending = false;
                continue;
            }
            if (pending) out.push_back({in_[i - 1], 0});
            pending = true;
            prevLength = length;
            prevDistance = distance;
            ++i;
        }
        if (pending) out.push_back({in_[n_ - 1], 0});
    }

private:
    static std::uint32_t hash(const std::uint8_t* p) {
        const std::uint32_t v = p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
        return (v * 0x9E3779B1u) >> (32 - kHashBits);
    }

    void insert(std::size_t i) {
        if (i + THRESHOLD > n_) return;
        std::uint32_t& h = head_[hash(in_ + i)];
        prev_[i & (DICSIZ - 1)] = h;
        h = static_cast<std::uint32_t>(i);
    }

    // The length of the common prefix of a and b, at most limit.
    static std::size_t common(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
        std::size_t k = 0;
        while (k + 8 <= limit) {
            std::uint64_t x, y;
            std::memcpy(&x, a + k, 8);
            std::memcpy(&y, b + k, 8);
            if (const std::uint64_t d = x ^ y)
                return k + static_cast<std::size_t>(std::countr_zero(d)) / 8;
            k += 8;
        }
        while (k < limit && a[k] == b[k])
            ++k;
        return k;
    }

    // The longest match at i found among the chain's first candidates, if longer than toBeat
    // (the pending match, which wins ties) and than THRESHOLD - 1; else length 0.
    void search(std::size_t i, std::size_t toBeat, std::size_t& length, std::size_t& distance) {
        const std::size_t limit = std::min<std::size_t>(MAXMATCH, n_ - i);
        if (limit <= std::max<std::size_t>(toBeat, THRESHOLD - 1)) return;
        const std::size_t oldest = i > kMaxDistance ? i - kMaxDistance : 0;
        int depth = toBeat >= kGoodLength ? kChainDepth / 4 : kChainDepth;
        std::size_t best = std::max<std::size_t>(toBeat, THRESHOLD - 1);
        const std::uint8_t* here = in_ + i;
        for (std::uint32_t c = prev_[i & (DICSIZ - 1)]; c != kNone && c >= oldest && depth-- > 0;
             c = prev_[c & (DICSIZ - 1)]) {
            const std::uint8_t* there = in_ + c;
            if (there[best] != here[best] || there[0] != here[0]) continue;
            const std::size_t k = common(there, here, limit);
            if (k > best) {
                best = k;
                distance = i - c;
                if (k >= limit) break;
            }
        }
        if (best > std::max<std::size_t>(toBeat, THRESHOLD - 1)) length = best;
    }

    const std::uint8_t* in_;
    std::size_t n_;
    std::uint32_t head_[1 << kHashBits];
    std::uint32_t prev_[DICSIZ];
};

} // namespace

void QuickParseSegment(std::span<const std::uint8_t> input, std::size_t start,
                       std::vector<Symbol>& out) {
    const std::size_t history = std::min<std::size_t>(start, DICSIZ);
    auto parser = std::make_unique<ChainParser>(input.subspan(start - history));
    parser->run(history, out);
}

} // namespace nib::lzh
