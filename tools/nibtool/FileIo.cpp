/*
 * Wraps the container library's whole-file read and atomic writer, turning its EFileError into a
 * std::runtime_error with an English message built from the failed action and strerror.
 */
#include "FileIo.h"

#include "container/ContainerErrors.h"
#include "container/FileBytes.h"

#include <cstring>
#include <stdexcept>

namespace nibtool {
namespace {

[[noreturn]] void rethrowInEnglish(const nib::EFileError& e) {
    using A = nib::EFileError::Action;
    // Open and Read failures say "cannot read"; any other action says "cannot write".
    const char* verb = e.action == A::Open || e.action == A::Read ? "cannot read" : "cannot write";
    throw std::runtime_error(std::string(verb) + " '" + e.path +
                             "': " + std::strerror(e.errorNumber));
}

} // namespace

std::vector<std::uint8_t> readFile(const std::string& path) {
    try {
        return nib::ReadFileBytes(path);
    } catch (const nib::EFileError& e) {
        rethrowInEnglish(e);
    }
}

void writeFileFrom(const std::string& path,
                   const std::function<void(const nib::ByteSink& sink)>& produce) {
    try {
        nib::AtomicFileWriter file(path);
        // commit runs only after produce has returned, so an exception from produce or from a
        // write skips it.
        produce([&](std::span<const std::uint8_t> piece) { file.write(piece); });
        file.commit();
    } catch (const nib::EFileError& e) {
        rethrowInEnglish(e);
    }
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    writeFileFrom(path, [&](const nib::ByteSink& sink) { sink(bytes); });
}

} // namespace nibtool
