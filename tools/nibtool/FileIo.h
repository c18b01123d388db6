#pragma once
// Whole-file reads and safe writes for nibtool's commands, with English error lines.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nibtool {

// Throw std::runtime_error("cannot read 'path': reason") and the like.
std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace nibtool
