#pragma once
// The LZH codec (-lh5- bit stream, 8 KB window) with a 4-byte little-endian original size in
// front. Each call owns its whole codec state.

#include "container/MemoryStream.h"

#include <cstdint>
#include <limits>

namespace nib {

// Compresses the source from its position to its end, writing the size field and the bit
// stream at the destination's position. The source ends at its end.
void CompressStream(MemoryStream& source, MemoryStream& destination);

struct DecompressOptions {
    // Larger claimed sizes are rejected: a guard against tiny inputs that claim huge outputs.
    std::int64_t maxOriginalSize = std::numeric_limits<std::int32_t>::max();
    // A stream whose blocks need bits past its end is rejected instead of being read on with
    // zero bits. Complete streams never need such bits.
    bool rejectTruncated = false;
};

// Expands a compressed stream read from the source's position (the bit stream runs to the
// source's end) into the destination at its position; the source ends at its end. Throws
// ECorruptFile for a damaged table, a block head outside the format, a source too short to
// hold the size field, and what the options reject. The destination keeps what was written
// before a failure. An original size of zero or less writes nothing.
void DecompressStream(MemoryStream& source, MemoryStream& destination,
                      const DecompressOptions& options = {});

} // namespace nib
