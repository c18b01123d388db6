// The parse against a brute-force search: every match is a longest one within the window, the
// lazy rule decides between literal and match, and a parse started after some history
// reaches back into it as a parse from the start would.
#include "tests/container/Bytes.h"

#include "container/LzhParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace nib::test {
namespace {

constexpr std::size_t kWindow = 8191; // positions a match may start from, behind the current
constexpr std::size_t kMaxMatch = 256;

// The longest match at i with an earlier position of the window, cut at the input's end.
std::size_t longest(const Bytes& in, std::size_t i) {
    const std::size_t cap = std::min(kMaxMatch, in.size() - i);
    std::size_t best = 0;
    for (std::size_t j = i > kWindow ? i - kWindow : 0; j < i && best < cap; ++j) {
        std::size_t k = 0;
        while (k < cap && in[j + k] == in[i + k])
            ++k;
        best = std::max(best, k);
    }
    return best;
}

// Words from a small vocabulary, some noise, and runs longer than the longest match.
Bytes sample(std::size_t length) {
    static const char* words[] = {"le ", "la ", "les ", "\\par ", "texte ", "tex", "e", "\r\n"};
    std::mt19937 rng(1213);
    Bytes out;
    while (out.size() < length) {
        const unsigned pick = rng() % 40;
        if (pick == 0)
            out.insert(out.end(), 300 + rng() % 200, static_cast<std::uint8_t>('a' + rng() % 3));
        else if (pick < 4)
            out.push_back(static_cast<std::uint8_t>(rng()));
        else
            for (const char* w = words[pick % 8]; *w; ++w)
                out.push_back(static_cast<std::uint8_t>(*w));
    }
    out.resize(length);
    return out;
}

// Replays the symbols after the first start bytes of input; counts matches reaching before start.
Bytes replay(const Bytes& input, std::size_t start, const std::vector<lzh::Symbol>& symbols,
             std::size_t& matchesIntoHistory) {
    Bytes out(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(start));
    matchesIntoHistory = 0;
    for (const lzh::Symbol& s : symbols) {
        if (s.code < 256) {
            out.push_back(static_cast<std::uint8_t>(s.code));
            continue;
        }
        const std::size_t distance = s.distance + 1u;
        const std::size_t i = out.size();
        EXPECT_LE(distance, std::min(i, kWindow)) << "match at " << i;
        if (distance > i) break;
        if (i - distance < start) ++matchesIntoHistory;
        for (unsigned k = 0; k < s.code - 253u; ++k)
            out.push_back(out[out.size() - distance]);
    }
    return out;
}

TEST(LzhParser, MatchesAreLongestAndHistoryIsReachedInto) {
    const Bytes input = sample(30000);
    for (const std::size_t start : {std::size_t(0), std::size_t(4000), std::size_t(17001)}) {
        SCOPED_TRACE(start);
        std::vector<lzh::Symbol> symbols;
        lzh::ParseSegment(input, start, symbols);

        Bytes out(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(start));
        const std::size_t checkedEnd = std::min(input.size(), start + 9000);
        std::size_t matchesIntoHistory = 0;
        for (const lzh::Symbol& s : symbols) {
            const std::size_t i = out.size();
            if (i < checkedEnd) {
                const std::size_t here = longest(input, i);
                const std::size_t next = i + 1 < input.size() ? longest(input, i + 1) : 0;
                if (s.code < 256) {
                    EXPECT_TRUE(here < 3 || next > here) << "literal at " << i;
                } else {
                    EXPECT_EQ(s.code - 253u, here) << "match at " << i;
                    EXPECT_LE(next, here) << "match at " << i;
                }
            }
            if (s.code < 256) {
                out.push_back(static_cast<std::uint8_t>(s.code));
                continue;
            }
            const std::size_t distance = s.distance + 1u;
            ASSERT_LE(distance, i);
            if (i - distance < start) ++matchesIntoHistory;
            for (unsigned k = 0; k < s.code - 253u; ++k)
                out.push_back(out[out.size() - distance]);
        }
        EXPECT_EQ(out, input);
        if (start > 0) {
            EXPECT_GT(matchesIntoHistory, 0u);
        }
    }
}

// The quick search: every match lies in the window and within 3..256 bytes, the symbols give
// the input back, and a parse after some history reaches into it.
TEST(LzhParser, QuickMatchesAreValidAndReachIntoHistory) {
    Bytes input = sample(60000);
    // A stretch of one byte past the end of the longest match, and the window's far edge.
    input.insert(input.begin() + 20000, 1000, 'z');
    for (const std::size_t start : {std::size_t(0), std::size_t(4000), std::size_t(17001)}) {
        SCOPED_TRACE(start);
        std::vector<lzh::Symbol> symbols;
        lzh::QuickParseSegment(input, start, symbols);
        std::size_t matches = 0;
        for (const lzh::Symbol& s : symbols)
            if (s.code >= 256) {
                ++matches;
                EXPECT_GE(s.code - 253, 3);
                EXPECT_LE(s.code - 253, 256);
            }
        EXPECT_GT(matches, symbols.size() / 4);
        std::size_t intoHistory = 0;
        EXPECT_EQ(replay(input, start, symbols, intoHistory), input);
        if (start > 0) {
            EXPECT_GT(intoHistory, 0u);
        }
    }
}

} // namespace
} // namespace nib::test
