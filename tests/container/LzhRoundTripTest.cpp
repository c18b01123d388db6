// decompress(compress(x)) == x over sampled lengths and shapes that stress the window slide,
// the window boundary, block edges and long runs.
#include "tests/container/Bytes.h"

#include "container/LzhCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace nib::test {
namespace {

Bytes compress(const Bytes& input, int threads = 0) {
    MemoryStream in(input);
    MemoryStream packed;
    CompressStream(in, packed, {.threads = threads});
    return bytesOf(packed);
}

Bytes quickCompress(const Bytes& input) {
    MemoryStream in(input);
    MemoryStream packed;
    CompressStream(in, packed, {.longestMatchesUpTo = 0});
    return bytesOf(packed);
}

void expectRoundTripOf(const Bytes& input, const Bytes& packed);

// Both parses: longest matches, and the quick search that long input gets.
void expectRoundTrip(const Bytes& input) {
    {
        SCOPED_TRACE("longest matches");
        expectRoundTripOf(input, compress(input));
    }
    SCOPED_TRACE("quick search");
    expectRoundTripOf(input, quickCompress(input));
}

// Decoded straight into an empty destination, over bytes already there, and handed on in
// pieces: each form gives back the input.
void expectRoundTripOf(const Bytes& input, const Bytes& packed) {
    const DecompressOptions strict{.rejectTruncated = true};
    MemoryStream source(packed);
    MemoryStream out;
    DecompressStream(source, out, strict);
    ASSERT_EQ(out.size(), static_cast<std::int64_t>(input.size()));
    ASSERT_TRUE(std::equal(input.begin(), input.end(), out.data())) << "length " << input.size();

    MemoryStream over(Bytes(input.size() + 2, 0xEE));
    over.setPosition(1);
    source.setPosition(0);
    DecompressStream(source, over, strict);
    ASSERT_EQ(over.size(), static_cast<std::int64_t>(input.size() + 2));
    ASSERT_TRUE(std::equal(input.begin(), input.end(), over.data() + 1))
        << "over old bytes, length " << input.size();
    EXPECT_EQ(over.data()[0], 0xEE);
    EXPECT_EQ(over.data()[input.size() + 1], 0xEE);

    Bytes pieces;
    std::size_t largest = 0;
    DecompressBytes(
        packed,
        [&](std::span<const std::uint8_t> piece) {
            pieces.insert(pieces.end(), piece.begin(), piece.end());
            largest = std::max(largest, piece.size());
        },
        strict);
    ASSERT_TRUE(pieces == input) << "in pieces, length " << input.size();
    EXPECT_LE(largest, std::size_t(1) << 20);
}

// Random bytes from a small alphabet with repeated words, so that matches of every length
// and distance occur.
Bytes textLike(std::size_t length, std::mt19937& rng) {
    static const char* words[] = {"le ",  "la ",  "document ", "\\par ",        "{\\rtf1 ",
                                  "Nib ", "été ", "\r\n",      "mot de passe ", "0123456789"};
    Bytes out;
    out.reserve(length + 16);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> noise(0, 255);
    while (out.size() < length) {
        if (pick(rng) == 0) out.push_back(static_cast<std::uint8_t>(noise(rng)));
        for (const char* w = words[pick(rng)]; *w && out.size() < length; ++w)
            out.push_back(static_cast<std::uint8_t>(*w));
    }
    out.resize(length);
    return out;
}

Bytes randomBytes(std::size_t length, std::mt19937& rng) {
    Bytes out(length);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

TEST(LzhRoundTrip, SampledLengthsFromZeroTo70000) {
    std::mt19937 rng(20261213);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 64; ++n)
        lengths.push_back(n);
    for (std::size_t n = 65; n <= 70000; n += 997 + n / 8)
        lengths.push_back(n);
    for (std::size_t edge : {8191u, 8192u, 8193u, 8447u, 8448u, 8449u, 16383u, 16384u, 16385u,
                             16639u, 16640u, 16641u, 24576u, 65535u, 65536u, 70000u})
        lengths.push_back(edge);
    for (const std::size_t n : lengths) {
        expectRoundTrip(textLike(n, rng));
        expectRoundTrip(randomBytes(n, rng));
    }
}

TEST(LzhRoundTrip, RunsAndPeriodicData) {
    expectRoundTrip(Bytes(100000, 0));
    expectRoundTrip(Bytes(257, 'a'));
    expectRoundTrip(Bytes(513, 'a'));
    std::mt19937 rng(7);
    // Periods around the window size give matches that reach back exactly to its boundary.
    for (std::size_t period : {1u, 2u, 3u, 255u, 256u, 257u, 8190u, 8191u, 8192u, 8193u}) {
        const Bytes unit = randomBytes(period, rng);
        Bytes data;
        while (data.size() < 3 * 8192 + 1000)
            data.insert(data.end(), unit.begin(), unit.end());
        SCOPED_TRACE(period);
        expectRoundTrip(data);
    }
}

TEST(LzhRoundTrip, BlockEdgesAndRunsAcrossOutputChunks) {
    std::mt19937 rng(99);
    // Literal-only input fills the 16360-byte block threshold after 14544 symbols.
    for (std::size_t n = 14536; n <= 14552; ++n)
        expectRoundTrip(randomBytes(n, rng));
    // A long run starting just before an 8192-byte output chunk: its copy straddles chunks.
    for (std::size_t offset : {8100u, 8191u, 8192u, 16300u}) {
        Bytes data = randomBytes(offset, rng);
        data.insert(data.end(), 5000, 'q');
        const Bytes tail = randomBytes(3000, rng);
        data.insert(data.end(), tail.begin(), tail.end());
        SCOPED_TRACE(offset);
        expectRoundTrip(data);
    }
}

// Long input is parsed in segments, side by side: the stream must not depend on how many
// threads did it.
TEST(LzhRoundTrip, LongInputIsTheSameStreamWhateverTheThreadCount) {
    std::mt19937 rng(3);
    Bytes input = textLike(2'500'000, rng);
    const Bytes noise = randomBytes(300'000, rng);
    std::copy(noise.begin(), noise.end(), input.begin() + 1'000'000);
    const Bytes one = compress(input, 1);
    for (const int threads : {2, 3, 0}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(compress(input, threads), one);
    }
    expectRoundTrip(input);
}

// Long input takes the quick search by default, short input the longest matches; and the
// quick stream stays close in size to the longest-match one on text.
TEST(LzhRoundTrip, LongInputTakesTheQuickSearchAtALittleCost) {
    std::mt19937 rng(5);
    const Bytes longInput = textLike(1'500'000, rng);
    const Bytes quick = quickCompress(longInput);
    EXPECT_EQ(compress(longInput), quick);
    MemoryStream in(longInput);
    MemoryStream packed;
    CompressStream(in, packed, {.longestMatchesUpTo = longInput.size()});
    const auto longest = static_cast<double>(packed.size());
    EXPECT_NE(bytesOf(packed), quick);
    EXPECT_LT(static_cast<double>(quick.size()), longest * 1.1);
    EXPECT_LT(longest, static_cast<double>(longInput.size()) * 0.6);

    const Bytes shortInput = textLike(100'000, rng);
    EXPECT_NE(compress(shortInput), quickCompress(shortInput));
}

} // namespace
} // namespace nib::test
