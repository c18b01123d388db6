// The encoder: the input is parsed into symbols, in segments on several threads when it is
// long, and the symbols are sent in blocks in input order. A parser is about 300 KB and a
// waiting segment up to 4 MB, so threads are capped.
#include "container/LzhBlockWriter.h"
#include "container/LzhCodec.h"
#include "container/LzhParser.h"

#include "container/InOrderWorkers.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace nib {
namespace {

constexpr std::size_t kSegmentLength = std::size_t(1) << 20;
constexpr unsigned kMaxThreads = 8;

void writeSize(MemoryStream& out, std::int32_t size) {
    const auto v = static_cast<std::uint32_t>(size);
    const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
    out.write(bytes, 4);
}

// Segment starts, then the input's end: as few segments as hold 1 MiB each, of equal length,
// so that they depend on the input's length alone.
std::vector<std::size_t> segmentBounds(std::size_t length) {
    const std::size_t count =
        std::max<std::size_t>(1, (length + kSegmentLength - 1) / kSegmentLength);
    std::vector<std::size_t> bounds(count + 1);
    for (std::size_t i = 0; i <= count; ++i)
        bounds[i] = length / count * i + std::min(i, length % count);
    return bounds;
}

unsigned threadCount(const CompressOptions& options) {
    const unsigned wanted = options.threads > 0 ? static_cast<unsigned>(options.threads)
                                                : std::thread::hardware_concurrency();
    return std::clamp(wanted, 1u, kMaxThreads);
}

} // namespace

void CompressStream(MemoryStream& source, MemoryStream& destination,
                    const CompressOptions& options) {
    const std::int64_t size = source.remaining();
    if (size > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("Données trop grandes pour la compression (2 Go au plus)");
    writeSize(destination, static_cast<std::int32_t>(size));
    const std::span<const std::uint8_t> input =
        size > 0 ? std::span(source.data() + source.position(), static_cast<std::size_t>(size))
                 : std::span<const std::uint8_t>();
    const std::vector<std::size_t> bounds = segmentBounds(input.size());
    const auto parse =
        input.size() <= options.longestMatchesUpTo ? lzh::ParseSegment : lzh::QuickParseSegment;
    auto blocks = std::make_unique<lzh::BlockWriter>(destination);
    forEachInOrder<std::vector<lzh::Symbol>>(
        bounds.size() - 1, threadCount(options),
        [&](std::size_t i, std::vector<lzh::Symbol>& symbols) {
            // At most one symbol a byte; pages that stay unused are never touched.
            symbols.reserve(bounds[i + 1] - bounds[i]);
            parse(input.first(bounds[i + 1]), bounds[i], symbols);
        },
        [&](const std::vector<lzh::Symbol>& symbols) {
            for (const lzh::Symbol& s : symbols)
                blocks->output(s.code, s.distance);
        });
    blocks->finish();
    source.setPosition(source.size());
}

} // namespace nib
