#pragma once
// Whole-file reads and safe writes for nibtool's commands, with English error lines.

#include "container/LzhCodec.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace nibtool {

// Throw std::runtime_error("cannot read 'path': reason") and the like.
std::vector<std::uint8_t> readFile(const std::string& path);

// Writes the file whole or not at all: produce hands its bytes to the sink in pieces, which
// go to a temporary file beside the target, renamed over it once all went well. When produce
// or a write fails, the target stays as it was and no temporary file is left.
void writeFileFrom(const std::string& path,
                   const std::function<void(const nib::ByteSink& sink)>& produce);
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace nibtool
