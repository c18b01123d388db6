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

// Expands a compressed stream read from the source's position (the bit stream runs to the
// source's end) into the destination at its position. Throws ECorruptFile for a damaged
// table, for a block head outside the format, for a source too short to hold the size
// field, and for an original size above maxOriginalSize (a guard against tiny inputs that
// claim huge outputs). The destination keeps what was written before a failure.
void DecompressStream(MemoryStream& source, MemoryStream& destination,
                      std::int64_t maxOriginalSize = std::numeric_limits<std::int32_t>::max());

} // namespace nib
