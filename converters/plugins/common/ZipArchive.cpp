/*
 * Finds one named member in a zip archive held in memory and returns its bytes. The search starts
 * at the end-of-directory record near the file's end and walks the central directory entry by
 * entry. The matching entry is then followed to its local header and data. Stored members are
 * copied and deflated ones are inflated through zlib, and either result is checked against the
 * directory's CRC-32. Before the bytes an offset names are sliced, Reader::has checks that the
 * archive holds them.
 */
#include "converters/plugins/common/ZipArchive.h"

#include <zlib.h>

#include <cstdint>

namespace nib::convkit {

namespace {

constexpr uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr qsizetype EndOfDirectorySize = 22;
constexpr qsizetype DirectoryEntrySize = 46;
constexpr qsizetype LocalHeaderSize = 30;
constexpr uint16_t Stored = 0;
constexpr uint16_t Deflated = 8;
// Bit 0 of the general purpose flags, tested against each matching entry's flags.
constexpr uint16_t Encrypted = 1;

// Little-endian fields, read only where the archive holds them.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    // Written as count <= size - at so that a huge count cannot overflow the sum. u16, u32 and
    // slice check nothing themselves, so callers test has first.
    bool has(qsizetype at, qsizetype count) const {
        return at >= 0 && count >= 0 && at <= bytes_.size() && count <= bytes_.size() - at;
    }
    uint16_t u16(qsizetype at) const { return uint16_t(byte(at) | byte(at + 1) << 8); }
    uint32_t u32(qsizetype at) const { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; }
    QByteArray slice(qsizetype at, qsizetype count) const { return bytes_.mid(at, count); }

private:
    unsigned byte(qsizetype at) const { return static_cast<unsigned char>(bytes_[at]); }
    const QByteArray& bytes_;
};

// Scanning back from the latest possible position means the first signature met is taken. The
// caller ensures size is at least 22, so the first four bytes read are in range.
qsizetype findEndOfDirectory(const Reader& r, qsizetype size) {
    // The record ends the file, followed by a comment of at most 65535 bytes.
    const qsizetype earliest = std::max<qsizetype>(0, size - EndOfDirectorySize - 0xffff);
    for (qsizetype at = size - EndOfDirectorySize; at >= earliest; --at)
        if (r.u32(at) == EndOfDirectorySignature) return at;
    return -1;
}

std::optional<QByteArray> inflateRaw(const QByteArray& packed, qsizetype expected) {
    // Deflate expands at most about 1032 to 1: a larger claim is a lie, not worth the memory.
    if (expected > packed.size() * 1100 + 1024) return std::nullopt;
    QByteArray out(expected, '\0');
    z_stream z{};
    // Negative window bits ask zlib for a raw deflate stream, with no header or trailer, as zip
    // members hold it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(expected);
    // One call with all input and an output sized exactly to the claim. Output longer than claimed
    // runs out of room and never reaches Z_STREAM_END; shorter output fails the total_out test.
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.total_out == uLong(expected);
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> readZipMember(const QByteArray& archive, const QString& name,
                                        qsizetype maxSize) {
    const Reader r(archive);
    if (archive.size() < EndOfDirectorySize) return std::nullopt;
    const qsizetype end = findEndOfDirectory(r, archive.size());
    if (end < 0) return std::nullopt;
    // The number of entries and the directory's offset sit at fixed positions in the end record.
    const qsizetype entries = r.u16(end + 10);
    qsizetype at = r.u32(end + 16);
    const QByteArray wanted = name.toUtf8();
    for (qsizetype i = 0; i < entries; ++i) {
        if (!r.has(at, DirectoryEntrySize) || r.u32(at) != DirectoryEntrySignature)
            return std::nullopt;
        const uint16_t flags = r.u16(at + 8);
        const uint16_t method = r.u16(at + 10);
        const uint32_t crc = r.u32(at + 16);
        const qsizetype packedSize = r.u32(at + 20);
        const qsizetype size = r.u32(at + 24);
        const qsizetype nameLength = r.u16(at + 28);
        // The name, extra field and comment follow the fixed 46 bytes. skip is their total length,
        // used to step to the next entry.
        const qsizetype skip = nameLength + r.u16(at + 30) + r.u16(at + 32);
        const qsizetype local = r.u32(at + 42);
        if (!r.has(at + DirectoryEntrySize, skip)) return std::nullopt;
        if (r.slice(at + DirectoryEntrySize, nameLength) != wanted) {
            at += DirectoryEntrySize + skip;
            continue;
        }
        // The limit is checked against the expanded size the directory claims, before any memory
        // is allocated.
        if (flags & Encrypted || size > maxSize) return std::nullopt;
        if (!r.has(local, LocalHeaderSize) || r.u32(local) != LocalHeaderSignature)
            return std::nullopt;
        // The local header carries its own name and extra lengths, which may differ from the
        // directory's, so the data offset is computed from the local ones.
        const qsizetype data = local + LocalHeaderSize + r.u16(local + 26) + r.u16(local + 28);
        if (!r.has(data, packedSize)) return std::nullopt;
        const QByteArray packed = r.slice(data, packedSize);
        std::optional<QByteArray> member;
        // A stored member must claim equal packed and expanded sizes. Any other method leaves
        // member empty, and the result is nullopt.
        if (method == Stored && packedSize == size) member = packed;
        if (method == Deflated) member = inflateRaw(packed, size);
        // A damaged byte must not pass as a different letter.
        if (member && crc32(0, reinterpret_cast<const Bytef*>(member->constData()),
                            uInt(member->size())) != crc)
            return std::nullopt;
        return member;
    }
    return std::nullopt;
}

} // namespace nib::convkit
