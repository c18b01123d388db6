// Documents whose content would expand past the bound are refused with a message, before
// that content is taken into memory.
#include "formats/DocumentReading.h"
#include "formats/ZlibStreams.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

namespace nib::test {
namespace {

// A zlib stream of `size` zero bytes, made a piece at a time (a few hundred kilobytes).
QByteArray zeroBomb(qsizetype size) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 1), Z_OK);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    qsizetype left = size;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qsizetype chunk = std::min<qsizetype>(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(chunk);
        left -= chunk;
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece.data());
            z.avail_out = static_cast<uInt>(piece.size());
            rc = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(piece.constData(), piece.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

QString refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const NibError& e) {
        return e.text();
    }
    return QStringLiteral("(accepted)");
}

TEST(DocumentSizeLimit, InflatingStopsAtTheLimitWithTheMessage) {
    const QByteArray text(10000, 'a');
    const QByteArray compressed = DeflateStream(text);
    EXPECT_EQ(InflateStream(compressed, 10000), text);
    EXPECT_EQ(refusal([&] { InflateStream(compressed, 9999); }), documentTooLargeMessage());
    // Damage is still told as damage, not as size.
    EXPECT_EQ(refusal([&] { InflateStream(compressed.left(compressed.size() / 2), 10); }),
              QStringLiteral("error"));
    EXPECT_TRUE(documentTooLargeMessage().contains(QStringLiteral("512 Mo")));
}

TEST(DocumentSizeLimit, CompressedDocumentsExpandingPastTheBoundAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bomb = zeroBomb(kMaxDocumentBytes + 1);
    ASSERT_LT(bomb.size(), 4 * 1024 * 1024);

    const QString rtc = dir.filePath(QStringLiteral("bombe.rtc"));
    QFile rtcFile(rtc);
    ASSERT_TRUE(rtcFile.open(QIODevice::WriteOnly));
    rtcFile.write(bomb);
    rtcFile.close();
    EXPECT_EQ(refusal([&] { readDocumentFile(rtc, {}); }), documentTooLargeMessage());

    // A viewer executable carrying it: stub, document, then the two sizes.
    const QByteArray stub("MZ stub");
    QByteArray exe = stub + bomb;
    QDataStream sizes(&exe, QIODevice::Append);
    sizes.setByteOrder(QDataStream::LittleEndian);
    sizes << quint32(stub.size()) << quint32(bomb.size());
    const QString exePath = dir.filePath(QStringLiteral("bombe.exe"));
    QFile exeFile(exePath);
    ASSERT_TRUE(exeFile.open(QIODevice::WriteOnly));
    exeFile.write(exe);
    exeFile.close();
    EXPECT_EQ(refusal([&] { readDocumentFile(exePath, {}); }), documentTooLargeMessage());
}

} // namespace
} // namespace nib::test
