#pragma once
// The LZH codec (-lh5- bit stream, 8 KB window) with a 4-byte little-endian original size in
// front. Each call owns its whole codec state.

#include "container/ByteSink.h"
#include "container/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace nib {

struct CompressOptions {
    // Threads that parse the input's 1 MiB segments side by side; 0 takes one per core. The
    // output is the same for every count.
    int threads = 0;
    // Input up to this size is parsed with longest matches, into the classic coder's exact
    // stream; longer input with the bounded hash-chain search, several times faster for a
    // stream a few percent larger. Both decode alike.
    std::size_t longestMatchesUpTo = std::size_t(1) << 20;
};

// Compresses the source from its position to its end, writing the size field and the bit
// stream at the destination's position. The source ends at its end. Input up to 1 MiB is
// parsed in one piece; longer input in segments of about 1 MiB, each starting with its
// predecessor's last 8 KB as history, so only matches across a segment's end are cut.
void CompressStream(MemoryStream& source, MemoryStream& destination,
                    const CompressOptions& options = {});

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

// The same on a compressed stream held in memory, size field first. Appending to the
// destination decodes straight into it, sized once from the size field.
void DecompressBytes(std::span<const std::uint8_t> compressed, MemoryStream& destination,
                     const DecompressOptions& options = {});

// The same, handing the original bytes to the sink in pieces of at most 1 MiB, so that the
// whole output never needs to be held. Before a failure, the sink receives every byte that
// the destination forms would have kept.
void DecompressBytes(std::span<const std::uint8_t> compressed, const ByteSink& sink,
                     const DecompressOptions& options = {});

} // namespace nib
