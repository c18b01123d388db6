#include "formats/ZlibStreams.h"

#include "platform/Errors.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace nib {

namespace {

[[noreturn]] void zlibFailed() {
    throw NibError(QStringLiteral("error"));
}

} // namespace

QByteArray DeflateStream(QByteArrayView source) {
    if (static_cast<unsigned long long>(source.size()) > std::numeric_limits<uLong>::max())
        zlibFailed();
    uLongf bound = compressBound(static_cast<uLong>(source.size()));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                             reinterpret_cast<const Bytef*>(source.data()),
                             static_cast<uLong>(source.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) zlibFailed();
    out.truncate(static_cast<qsizetype>(bound));
    return out;
}

QString documentTooLargeMessage() {
    return QStringLiteral(
        "Impossible d'ouvrir le fichier\r\nDocument trop volumineux (plus de 512 Mo)");
}

namespace {

// Runs the zlib stream at the start of source through inflate, handing each piece of
// output to take (which may stop the run by returning false). Returns the length of the
// whole content, or -1 when take stopped it.
template <typename Take> qsizetype inflateRun(QByteArrayView source, Take take) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) zlibFailed();
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qsizetype consumed = 0;
    qsizetype total = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qsizetype inChunk =
            std::min<qsizetype>(source.size() - consumed, std::numeric_limits<uInt>::max());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data() + consumed));
        z.avail_in = static_cast<uInt>(inChunk);
        z.next_out = reinterpret_cast<Bytef*>(piece.data());
        z.avail_out = static_cast<uInt>(kPiece);
        rc = inflate(&z, Z_NO_FLUSH);
        consumed += inChunk - z.avail_in;
        const qsizetype made = kPiece - z.avail_out;
        const bool inputEnded = consumed == source.size();
        const bool failed = rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR;
        // Room left for output but no progress, or input ended before the stream did:
        // the data is truncated or damaged.
        const bool stuck = rc != Z_STREAM_END && made < kPiece && (inputEnded || rc == Z_BUF_ERROR);
        if (failed || stuck) zlibFailed();
        if (!take(QByteArrayView(piece.constData(), made), total)) return -1;
        total += made;
    }
    return total;
}

} // namespace

QByteArray InflateStream(QByteArrayView source, qsizetype limit) {
    if (source.isEmpty()) return {};
    // Counting first costs a second inflate of what fits, and spares the memory of what
    // does not (a small file may claim gigabytes).
    const qsizetype size = inflateRun(source, [&](QByteArrayView piece, qsizetype before) {
        return before + piece.size() <= limit;
    });
    if (size < 0) throw NibError(documentTooLargeMessage());
    QByteArray out(size, Qt::Uninitialized);
    inflateRun(source, [&](QByteArrayView piece, qsizetype before) {
        std::copy(piece.begin(), piece.end(), out.begin() + before);
        return true;
    });
    return out;
}

} // namespace nib
