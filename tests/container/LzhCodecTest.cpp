// The LZH codec against known streams: byte-exact encoder output for small inputs, streams
// from an independent encoder, and damaged or out-of-format block heads.
#include "tests/container/Bytes.h"

#include "container/ContainerErrors.h"
#include "container/LzhCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nib::test {
namespace {

Bytes compress(const Bytes& input) {
    MemoryStream in(input);
    MemoryStream out;
    CompressStream(in, out);
    EXPECT_EQ(in.position(), in.size());
    return bytesOf(out);
}

Bytes decompress(const Bytes& stream, const DecompressOptions& options = {}) {
    MemoryStream in(stream);
    MemoryStream out;
    DecompressStream(in, out, options);
    return bytesOf(out);
}

TEST(LzhCodec, SmallInputsCompressToTheExactReferenceBytes) {
    using namespace std::literals;
    struct Case {
        std::string_view input;
        const char* compressed;
    };
    const Case cases[] = {
        {"", "00 00 00 00 00 00 00 00 00 00 00"},
        {"x", "01 00 00 00 00 01 00 00 07 80 00"},
        {"abc", "03 00 00 00 00 03 28 08 44 C9 13 58 02 60"},
        {"abcabcabcabc", "0C 00 00 00 00 04 28 05 30 71 37 91 D0 21 B0"},
        // the collection of a container holding "a" = 78
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x01\x00\x00\x00\x01\x00\x61\x01\x00\x00\x00\x78"sv,
         "14 00 00 00 00 11 38 09 6C C0 B7 01 11 10 09 1D 00 69 9E 26 AF 10 08 DF B8"},
    };
    for (const auto& c : cases) {
        const Bytes input = bytesOf(c.input);
        SCOPED_TRACE(c.compressed);
        EXPECT_EQ(compress(input), fromHex(c.compressed));
        EXPECT_EQ(decompress(fromHex(c.compressed)), input);
    }
}

TEST(LzhCodec, WritesAtTheDestinationPositionAndReadsFromTheSourcePosition) {
    MemoryStream source(std::string_view("skipabc"));
    source.setPosition(4);
    MemoryStream packed(std::string_view("head"));
    packed.setPosition(4);
    CompressStream(source, packed);
    EXPECT_EQ(bytesOf(packed), [] {
        Bytes b = bytesOf(std::string_view("head"));
        const Bytes abc = fromHex("03 00 00 00 00 03 28 08 44 C9 13 58 02 60");
        b.insert(b.end(), abc.begin(), abc.end());
        return b;
    }());

    packed.setPosition(4);
    MemoryStream out(std::string_view("<>"));
    out.setPosition(1);
    DecompressStream(packed, out);
    EXPECT_EQ(out.view(), "<abc");
    EXPECT_EQ(packed.position(), packed.size());
}

TEST(LzhCodec, DecodesStreamsOfAnIndependentEncoder) {
    const std::pair<const char*, const char*> files[] = {
        {"periodic_40k.lzf", "periodic_40k.bin"}, {"random_5k.lzf", "random_5k.bin"},
        {"rtf_60k.lzf", "rtf_60k.rtf"},           {"text_12k.lzf", "text_12k.txt"},
        {"text_300k.lzf", "text_300k.txt"},       {"zeros_70k.lzf", "zeros_70k.bin"},
    };
    for (const auto& [packed, original] : files) {
        SCOPED_TRACE(packed);
        const Bytes expected = dataFile(original);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(decompress(dataFile(packed), {.rejectTruncated = true}), expected);
    }
}

// The first 16 bits after the size field are the first block's symbol count.
unsigned firstBlockSymbols(const Bytes& stream) {
    return unsigned(stream[4]) << 8 | stream[5];
}

TEST(LzhCodec, LongRunsBecomeOneLiteralAndMatchesOfAtMost256) {
    const Bytes run(600, 'a'); // 1 literal + 256 + 256 + 87
    const Bytes packed = compress(run);
    EXPECT_EQ(firstBlockSymbols(packed), 4u);
    EXPECT_EQ(decompress(packed), run);
}

TEST(LzhCodec, IncompressibleInputIsWrittenInFullAcrossSeveralBlocks) {
    Bytes noise(40000);
    std::uint32_t x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 23);
    }
    const Bytes packed = compress(noise);
    EXPECT_GT(packed.size(), noise.size());
    // A block is sent once its symbol buffer reaches 16360 bytes: mostly literals, nine
    // buffer bytes per eight symbols, so the first block stops near 14544 symbols.
    EXPECT_GT(firstBlockSymbols(packed), 14000u);
    EXPECT_LE(firstBlockSymbols(packed), 14544u);
    EXPECT_EQ(decompress(packed), noise);
}

// The three ways to receive the output: into an empty destination, over bytes already there
// (the bytes not reached stay), and in pieces. Each gives what the others give, also when the
// stream fails: the 8 KB steps finished before the failure.
struct AllForms {
    Bytes empty, over, pieces;
    int failures = 0;
};

AllForms decompressAllWays(const Bytes& stream, const DecompressOptions& options = {}) {
    AllForms r;
    MemoryStream in(stream);
    MemoryStream out;
    try {
        DecompressStream(in, out, options);
    } catch (const ECorruptFile&) {
        ++r.failures;
    }
    r.empty = bytesOf(out);
    in.setPosition(0);
    MemoryStream over(Bytes(1 << 20, 0xEE));
    try {
        DecompressStream(in, over, options);
    } catch (const ECorruptFile&) {
        ++r.failures;
    }
    const auto firstOld = std::find_if(over.bytes().rbegin(), over.bytes().rend(),
                                       [](std::uint8_t b) { return b != 0xEE; });
    r.over.assign(over.bytes().begin(), firstOld.base());
    try {
        DecompressBytes(
            stream,
            [&](std::span<const std::uint8_t> piece) {
                r.pieces.insert(r.pieces.end(), piece.begin(), piece.end());
            },
            options);
    } catch (const ECorruptFile&) {
        ++r.failures;
    }
    return r;
}

TEST(LzhCodec, CopiesFromBeforeTheFirstByteReadZeros) {
    // Main code: 'x' and a match of 3 (symbol 256), one bit each, sent with a code-length
    // code of items 2 (a zero run) and 3 (length 1); one distance code, bit length 3.
    BitBuilder bits;
    bits.put(16, 2);
    bits.put(5, 4).put(3, 0).put(3, 0).put(3, 1).put(2, 0).put(3, 1);
    bits.put(9, 257)
        .put(1, 0)
        .put(9, 'x' - 20)
        .put(1, 1)
        .put(1, 0)
        .put(9, 255 - 'x' - 20)
        .put(1, 1);
    bits.put(4, 0).put(4, 3);
    // 'x', then 3 bytes copied from 5 back (distance field 4: bit length 3, extra bits 00).
    bits.put(1, 0).put(1, 1).put(2, 0);
    const AllForms r = decompressAllWays(bits.framed(4));
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(r.empty, fromHex("78 00 00 00"));
    EXPECT_EQ(r.over, r.empty);
    EXPECT_EQ(r.pieces, r.empty);
}

TEST(LzhCodec, AFailureKeepsTheFinishedStepsInEveryForm) {
    const Bytes text = dataFile("text_300k.txt");
    ASSERT_FALSE(text.empty());
    Bytes packed = compress(text);
    packed.resize(packed.size() / 2);
    const AllForms r = decompressAllWays(packed, {.rejectTruncated = true});
    EXPECT_EQ(r.failures, 3);
    EXPECT_GT(r.empty.size(), 0u);
    EXPECT_EQ(r.empty.size() % 8192, 0u);
    EXPECT_TRUE(std::equal(r.empty.begin(), r.empty.end(), text.begin()));
    EXPECT_EQ(r.over, r.empty);
    EXPECT_EQ(r.pieces, r.empty);
}

TEST(LzhCodec, OriginalSizeOfZeroOrLessWritesNothing) {
    for (const char* stream : {"00 00 00 00 FF FF FF", "FB FF FF FF 12 34", "00 00 00 80"}) {
        SCOPED_TRACE(stream);
        EXPECT_TRUE(decompress(fromHex(stream)).empty());
    }
}

TEST(LzhCodec, SourceWithoutASizeFieldIsCorrupt) {
    EXPECT_THROW(decompress(fromHex("05 00 00")), ECorruptFile);
    EXPECT_THROW(decompress({}), ECorruptFile);
}

TEST(LzhCodec, CutStreamsReadOnWithZeroBitsUnlessAskedToReject) {
    const Bytes text = dataFile("text_12k.txt");
    Bytes packed = compress(text);
    packed.resize(packed.size() - 40);

    const Bytes lenient = decompress(packed);
    ASSERT_EQ(lenient.size(), text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.begin() + 1000, lenient.begin()));

    EXPECT_THROW(decompress(packed, {.rejectTruncated = true}), ECorruptFile);
}

TEST(LzhCodec, ClaimedSizesAboveTheLimitAreRejected) {
    const Bytes packed = compress(Bytes(5000, 'z'));
    EXPECT_THROW(decompress(packed, {.maxOriginalSize = 4999}), ECorruptFile);
    EXPECT_EQ(decompress(packed, {.maxOriginalSize = 5000}).size(), 5000u);
}

// Block heads made by hand: each must raise ECorruptFile, never read outside the tables.
TEST(LzhCodec, DamagedOrOutOfFormatBlockHeadsAreCorrupt) {
    struct Case {
        const char* what;
        BitBuilder bits;
    };
    const auto head = [] { return BitBuilder().put(16, 1); };
    // A code-length code of one value (count 0, value v): every item decodes to v.
    const auto singleT = [&](unsigned v) { return head().put(5, 0).put(5, v); };
    Case cases[] = {
        {"code-length count above 19", head().put(5, 20)},
        {"code-length single value above the alphabet", singleT(19)},
        {"code-length lengths overfill the code space",
         head().put(5, 3).put(3, 1).put(3, 1).put(3, 1).put(2, 0)},
        {"code-length lengths underfill the code space", head().put(5, 1).put(3, 1)},
        {"code length above 16 bits", head().put(5, 1).put(16, 0xFFFF).put(16, 0xFFFF)},
        {"main count above 510", singleT(3).put(9, 511)},
        {"main single value above the alphabet", singleT(0).put(9, 0).put(9, 510)},
        {"main lengths underfill the code space", singleT(3).put(9, 1)}, // one code of length 1
        {"zero run past the main table", singleT(2).put(9, 510).put(9, 511)},
        {"distance count above 14", singleT(0).put(9, 0).put(9, 'a').put(4, 15)},
        {"distance single value above the alphabet",
         singleT(0).put(9, 0).put(9, 'a').put(4, 0).put(4, 14)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(decompress(c.bits.put(16, 0).framed(10)), ECorruptFile);
    }
}

TEST(LzhCodec, ABlockCountOfZeroServes65536Symbols) {
    // Blocks whose main code has one symbol spend no bits per symbol.
    const auto block = [](BitBuilder& bits, unsigned count, unsigned symbol) {
        bits.put(16, count).put(5, 0).put(5, 0).put(9, 0).put(9, symbol).put(4, 0).put(4, 0);
    };
    BitBuilder bits;
    block(bits, 0, 'a');
    block(bits, 2, 'b');
    Bytes expected(65536, 'a');
    expected.push_back('b');
    expected.push_back('b');
    EXPECT_EQ(decompress(bits.framed(65538), {.rejectTruncated = true}), expected);
}

TEST(LzhCodec, ADamagedMainTableInARealStreamIsCorrupt) {
    // In the abc stream the low three bits of the byte after the symbol count are the first
    // code-length length: make it 2 instead of 0 and the code overfills.
    Bytes packed = fromHex("03 00 00 00 00 03 28 08 44 C9 13 58 02 60");
    packed[6] ^= 0x02;
    EXPECT_THROW(decompress(packed), ECorruptFile);
}

} // namespace
} // namespace nib::test
