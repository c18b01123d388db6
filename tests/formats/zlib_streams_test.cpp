// Whole-buffer zlib compression of documents.
#include "formats/ZlibStreams.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace nib::test {
namespace {

QByteArray sampleRtf() {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < 2000; ++i)
        rtf += "Ligne " + QByteArray::number(i) + " du document\\par\n";
    return rtf + "}";
}

// What any zlib implementation makes of the bytes, independently of InflateStream.
QByteArray uncompressWithZlib(const QByteArray& compressed, qsizetype size) {
    QByteArray out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    // The output buffer is sized to the known original length, since uncompress writes into the
    // room it is given and does not grow it.
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(compressed.data()),
                         static_cast<uLong>(compressed.size())),
              Z_OK);
    // uncompress writes the count of bytes it actually produced into length, so the result is cut
    // to that count.
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

TEST(ZlibStreams, CompressesAtLevelNineIntoOneStandardStream) {
    const QByteArray rtf = sampleRtf();
    const QByteArray compressed = DeflateStream(rtf);
    ASSERT_GE(compressed.size(), 2);
    // 0x78 marks deflate with a 32K window. 0xDA is the header byte zlib writes for levels seven
    // to nine, so the pair shows a plain zlib wrapper at high compression rather than raw deflate
    // or gzip.
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0xDA);
    // Two thousand near-identical RTF lines compress far below a quarter of their size.
    EXPECT_LT(compressed.size(), rtf.size() / 4);
    EXPECT_EQ(uncompressWithZlib(compressed, rtf.size()), rtf);
    EXPECT_EQ(InflateStream(compressed), rtf);
}

TEST(ZlibStreams, IgnoresBytesAfterTheStreamAndTakesEmptyInput) {
    const QByteArray rtf = sampleRtf();
    // Nineteen extra bytes, one of them a NUL, follow the end of the stream; InflateStream must
    // stop there and return only the document.
    EXPECT_EQ(InflateStream(DeflateStream(rtf) + QByteArray("trailing garbage\0\1\2", 19)), rtf);
    EXPECT_EQ(InflateStream(QByteArray()), QByteArray());
    // Empty input gives an empty result rather than an error, and a deflated empty buffer still
    // round-trips.
    EXPECT_EQ(InflateStream(DeflateStream(QByteArray())), QByteArray());
}

TEST(ZlibStreams, DamagedDataRaisesError) {
    const QByteArray compressed = DeflateStream(sampleRtf());
    QByteArray flipped = compressed;
    // XOR with a fixed mask changes one byte in the middle of the deflate data, which must then
    // fail decoding or the checksum.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    const QByteArray cases[] = {
        compressed.left(compressed.size() - 1), // last byte removed: Adler-32 incomplete
        compressed.left(compressed.size() / 2), flipped,
        QByteArray("{\\rtf1 not compressed}"),  QByteArray("\x78", 1),
    };
    // Each case must throw; one that returns is reported with its size, and the loop goes on to
    // the next.
    for (const QByteArray& bad : cases) {
        try {
            InflateStream(bad);
            ADD_FAILURE() << "accepted " << bad.size() << " damaged bytes";
        } catch (const NibError& e) {
            // Every kind of damage yields the same short text.
            EXPECT_EQ(e.text(), QString("error"));
        }
    }
}

} // namespace
} // namespace nib::test
