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

QByteArray InflateStream(QByteArrayView source) {
    if (source.isEmpty()) return {};
    z_stream z{};
    if (inflateInit(&z) != Z_OK) zlibFailed();
    // Guess a ratio for the first buffer, then double: RTF compresses about tenfold.
    QByteArray out(std::max<qsizetype>(source.size() * 8, 4096), Qt::Uninitialized);
    qsizetype done = 0;
    qsizetype consumed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (done == out.size()) out.resize(out.size() * 2);
        const qsizetype inChunk =
            std::min<qsizetype>(source.size() - consumed, std::numeric_limits<uInt>::max());
        const qsizetype outChunk =
            std::min<qsizetype>(out.size() - done, std::numeric_limits<uInt>::max());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data() + consumed));
        z.avail_in = static_cast<uInt>(inChunk);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(outChunk);
        rc = inflate(&z, Z_NO_FLUSH);
        consumed += inChunk - z.avail_in;
        done += outChunk - z.avail_out;
        const bool roomLeft = done < out.size();
        const bool inputEnded = consumed == source.size();
        const bool failed = rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR;
        // Room left for output but no progress, or input ended before the stream did:
        // the data is truncated or damaged.
        const bool stuck = rc != Z_STREAM_END && roomLeft && (inputEnded || rc == Z_BUF_ERROR);
        if (failed || stuck) {
            inflateEnd(&z);
            zlibFailed();
        }
    }
    inflateEnd(&z);
    out.truncate(done);
    return out;
}

} // namespace nib
