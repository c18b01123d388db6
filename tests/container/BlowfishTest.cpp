// The cipher against known answers made outside this project, and its padding rules.
#include "tests/container/Bytes.h"

#include "container/Blowfish.h"
#include "container/ContainerErrors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

// Uses EXPECT rather than ASSERT because the function returns a value. An unreadable file gives an
// empty object, which the checked count in the first test then exposes.
QJsonObject vectors() {
    QFile f(QStringLiteral(NIB_CONTAINER_DATA "/blowfish_vectors.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A missing key yields an empty string, and so no bytes.
Bytes hexField(const QJsonObject& o, const char* key) {
    return fromHex(o.value(QLatin1String(key)).toString().toStdString());
}

// The key bytes go into a std::string built from the range, so zero bytes are kept.
std::string keyOf(const QJsonObject& o) {
    const Bytes k = hexField(o, "key_hex");
    return std::string(k.begin(), k.end());
}

TEST(Blowfish, KnownBlocksEncipherAndDecipher) {
    const QJsonObject all = vectors();
    int checked = 0;
    for (const char* group :
         {"published_ecb", "published_set_key", "published_text_key", "long_keys"}) {
        for (const auto& item : all.value(QLatin1String(group)).toArray()) {
            const QJsonObject v = item.toObject();
            SCOPED_TRACE(std::string(group) + " key " +
                         v.value("key_hex").toString().toStdString());
            CipherState state;
            // Each vector enciphers one buffer in place and compares it with the expected cipher
            // text, then deciphers it back to the plain text.
            ASSERT_TRUE(CipherSetKey(state, keyOf(v)));
            Bytes block = hexField(v, "plain_ours");
            EncryptBlocks(state, block.data(), block.size());
            EXPECT_EQ(block, hexField(v, "cipher_ours"));
            DecryptBlocks(state, block.data(), block.size());
            EXPECT_EQ(block, hexField(v, "plain_ours"));
            ++checked;
        }
    }
    // Proves that the file loaded and that the groups held vectors; an empty file would otherwise
    // pass.
    EXPECT_GT(checked, 0);
}

TEST(Blowfish, KnownStreamsArePaddedAndEncipheredWhole) {
    for (const auto& item : vectors().value("streams").toArray()) {
        const QJsonObject v = item.toObject();
        const Bytes plain = hexField(v, "plaintext_hex");
        SCOPED_TRACE("length " + std::to_string(plain.size()) + " key " +
                     v.value("key_hex").toString().toStdString());
        // Padding alone is checked on one copy. A fresh copy then goes through EncryptStream,
        // which pads and enciphers, and DecryptStream must strip the padding again.
        MemoryStream padded(plain);
        PadStream(padded);
        EXPECT_EQ(bytesOf(padded), hexField(v, "padded_hex"));

        MemoryStream stream(plain);
        EncryptStream(stream, keyOf(v));
        EXPECT_EQ(bytesOf(stream), hexField(v, "ciphertext_hex"));
        DecryptStream(stream, keyOf(v));
        EXPECT_EQ(bytesOf(stream), plain);
    }
}

TEST(Blowfish, RefusedKeysLeaveTheDataInTheClear) {
    for (const auto& item : vectors().value("refused_keys").toArray()) {
        const std::string key = keyOf(item.toObject());
        SCOPED_TRACE(key);
        CipherState state;
        // Refused keys return false rather than throwing, and CipherAcceptsKey agrees. Both stream
        // calls then leave the bytes untouched.
        EXPECT_FALSE(CipherSetKey(state, key));
        EXPECT_FALSE(CipherAcceptsKey(key));
        MemoryStream stream(std::string_view("clear text"));
        EncryptStream(stream, key);
        EXPECT_EQ(stream.view(), "clear text");
        DecryptStream(stream, key);
        EXPECT_EQ(stream.view(), "clear text");
    }
}

TEST(Blowfish, PadCountsFillTheLastBlock) {
    // Pairs of length and filler count, traced: 1 byte gets 6 fillers plus the count byte, 8 in
    // all; 8 bytes get 7 plus 1, making 16. A length of 7 gets a full 8 fillers and the count,
    // also 16, not a count of zero.
    const std::pair<int, int> cases[] = {{1, 6}, {6, 1}, {7, 8}, {8, 7}, {15, 8}, {16, 7}};
    for (const auto& [length, pad] : cases) {
        MemoryStream stream(Bytes(static_cast<std::size_t>(length), 0xAA));
        PadStream(stream);
        SCOPED_TRACE(length);
        ASSERT_EQ(stream.size(), length + pad + 1);
        EXPECT_EQ(stream.size() % 8, 0);
        // The last byte holds the filler count, and each filler is 0x01.
        EXPECT_EQ(stream.data()[stream.size() - 1], pad);
        for (int i = length; i < length + pad; ++i)
            EXPECT_EQ(stream.data()[i], 0x01);
    }
}

TEST(Blowfish, EveryLengthFrom1To17RoundTrips) {
    // Lengths 1 to 17 cover a partial block, exact blocks of 8 and 16, and one byte past.
    for (std::size_t n = 1; n <= 17; ++n) {
        Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 37 + n);
        MemoryStream stream(plain);
        EncryptStream(stream, "secret");
        EXPECT_NE(bytesOf(stream), plain);
        DecryptStream(stream, "secret");
        EXPECT_EQ(bytesOf(stream), plain) << n;
    }
}

TEST(Blowfish, EmptyStreamsStayEmptyWhateverTheKey) {
    // The empty key, which the next test shows CipherSetKey refusing with an exception, raises
    // nothing here on an empty stream.
    for (const std::string& key : {std::string(), std::string("k"), std::string(300, 'k')}) {
        MemoryStream stream;
        EncryptStream(stream, key);
        EXPECT_EQ(stream.size(), 0);
        DecryptStream(stream, key);
        EXPECT_EQ(stream.size(), 0);
    }
}

TEST(Blowfish, KeysMustHoldOneTo255Bytes) {
    CipherState state;
    // An empty key throws, unlike the refused keys of the vectors, which return false.
    EXPECT_THROW(CipherSetKey(state, ""), ECipherError);
    EXPECT_TRUE(CipherSetKey(state, std::string(255, 'k')));
    // A longer key would silently lose bytes in the schedule's one-byte length.
    for (std::size_t length : {256u, 257u, 512u}) {
        EXPECT_THROW(CipherSetKey(state, std::string(length, 'k')), ECipherError);
        MemoryStream stream(std::string_view("data"));
        EXPECT_THROW(EncryptStream(stream, std::string(length, 'k')), ECipherError);
        // The throw leaves the stream as it was.
        EXPECT_EQ(stream.view(), "data");
    }
}

TEST(Blowfish, DecipheringLeavesATrailingPartialBlockBeforeReadingThePadCount) {
    CipherState state;
    ASSERT_TRUE(CipherSetKey(state, "key"));
    // Sixteen bytes are exactly two blocks, enciphered directly so no padding is added.
    Bytes blocks = bytesOf(std::string_view("0123456789ABCDEF"));
    EncryptBlocks(state, blocks.data(), blocks.size());
    Bytes stream = blocks;
    const Bytes tail = {'w', 'x', 'y', 2}; // the last byte is read as a pad count of 2
    stream.insert(stream.end(), tail.begin(), tail.end());

    MemoryStream s(stream);
    DecryptStream(s, "key");
    // Traced: the 20-byte stream has its two blocks deciphered and its 4-byte tail left as is. The
    // last byte, 2, then removes itself and the 2 bytes before it, leaving 17 bytes that end in
    // "w".
    EXPECT_EQ(s.view(), "0123456789ABCDEFw");
}

TEST(Blowfish, AWrongKeyFailsWhenThePadCountExceedsTheStream) {
    // Six bytes plus one filler and the count byte make one 8-byte block.
    MemoryStream original(std::string_view("123456")); // one block after padding
    EncryptStream(original, "right");
    int failures = 0;
    int cuts = 0;
    for (int i = 0; i < 40; ++i) {
        MemoryStream stream(bytesOf(original));
        try {
            DecryptStream(stream, "wrong" + std::to_string(i));
            // A wrong key that does not throw still removes at least the count byte.
            EXPECT_LE(stream.size(), 7);
            ++cuts;
        } catch (const ECipherError&) {
            EXPECT_EQ(stream.size(), 8); // deciphered in place, not cut
            ++failures;
        }
    }
    // Noise ends in a byte above 7 for all but about one key in 32.
    EXPECT_EQ(failures + cuts, 40);
    EXPECT_GT(failures, 30);
}

} // namespace
} // namespace nib::test
