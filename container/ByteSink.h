#pragma once
// Where the container's steps hand their output on, in order and in pieces, so that large
// outputs go to a file or a buffer without a whole copy between steps.

#include <cstdint>
#include <functional>
#include <span>

namespace nib {

using ByteSink = std::function<void(std::span<const std::uint8_t> piece)>;

} // namespace nib
