#pragma once
// Whole-file reads and safe whole-file writes for the container.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nib {

// Throws EFileError when the file cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName);

// Writes to a temporary file beside the target and renames it over the target, keeping the
// old file's permissions; a failure removes the temporary file and leaves the old file as it
// was. Throws EFileError.
void WriteFileBytes(const std::string& fileName, std::span<const std::uint8_t> bytes);

} // namespace nib
