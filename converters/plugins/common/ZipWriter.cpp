/*
 * Builds a zip archive in memory. Each add call appends a local header and the member's bytes to
 * out_. It also appends a matching central-directory entry to directory_ that records where that
 * local header starts. finish joins the two and appends the end record, which points back at the
 * directory. finish works on a copy, so it leaves both buffers as they were, and later add calls
 * followed by another finish yield a larger archive.
 */
#include "converters/plugins/common/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace nib::convkit {

namespace {

// Low byte first, the order every zip field uses.
void u16(QByteArray& to, quint32 v) {
    to += char(v & 0xff);
    to += char(v >> 8 & 0xff);
}

void u32(QByteArray& to, quint32 v) {
    u16(to, v & 0xffff);
    u16(to, v >> 16);
}

QByteArray deflateRaw(const QByteArray& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
    // deflateBound gives enough room for the whole result, so a single deflate call with Z_FINISH
    // can complete. The buffer is then cut to what was written.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    // Any status but Z_STREAM_END throws, so add never writes a half-compressed member.
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

} // namespace

void ZipWriter::add(const QString& name, const QByteArray& data, bool stored) {
    const QByteArray fileName = name.toUtf8();
    // The CRC covers the uncompressed data, whether or not the member is stored.
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const QByteArray packed = stored ? data : deflateRaw(data);
    const quint16 method = stored ? 0 : 8;
    // This is where this member's local header begins; the directory entry written below points
    // back to it.
    const quint32 offset = quint32(out_.size());
    constexpr quint16 Utf8Names = 0x0800;
    // The local header, the member, then its entry in the central directory.
    u32(out_, 0x04034b50);
    u16(out_, 20);
    u16(out_, Utf8Names);
    u16(out_, method);
    u16(out_, 0);    // time
    u16(out_, 0x21); // date: 1980-01-01
    u32(out_, crc);
    u32(out_, quint32(packed.size()));
    u32(out_, quint32(data.size()));
    u16(out_, quint16(fileName.size()));
    u16(out_, 0);
    out_ += fileName;
    out_ += packed;

    u32(directory_, 0x02014b50);
    u16(directory_, 20);
    u16(directory_, 20);
    u16(directory_, Utf8Names);
    u16(directory_, method);
    u16(directory_, 0);
    u16(directory_, 0x21);
    u32(directory_, crc);
    u32(directory_, quint32(packed.size()));
    u32(directory_, quint32(data.size()));
    u16(directory_, quint16(fileName.size()));
    // Four 16-bit zeros: no extra field, no comment, disk 0, no internal attributes.
    for (int i = 0; i < 4; ++i)
        u16(directory_, 0); // extra, comment, disk, internal attributes
    u32(directory_, 0);     // external attributes
    u32(directory_, offset);
    directory_ += fileName;
    ++count_;
}

QByteArray ZipWriter::finish() {
    QByteArray archive = out_;
    // The directory starts right after the last member; the end record gives this offset.
    const quint32 directoryAt = quint32(archive.size());
    archive += directory_;
    u32(archive, 0x06054b50);
    u16(archive, 0);
    u16(archive, 0);
    // The same count twice, once for entries on this disk and once in total, since the archive is
    // one piece.
    u16(archive, count_);
    u16(archive, count_);
    u32(archive, quint32(directory_.size()));
    u32(archive, directoryAt);
    u16(archive, 0);
    return archive;
}

} // namespace nib::convkit
