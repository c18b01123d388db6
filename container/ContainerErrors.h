#pragma once
// Errors raised by the stream container and its codecs. Messages that can reach the
// editor's error box are in French; the decoder's own message is fixed by the file format's
// history and stays as it is.

#include <stdexcept>
#include <string>

namespace nib {

// A read that needed more bytes than the stream holds.
class EReadError : public std::runtime_error {
public:
    EReadError() : std::runtime_error("Erreur de lecture du flux") {}
};

// A damaged LZH stream (bad Huffman table, or a block head outside the format).
class ECorruptFile : public std::runtime_error {
public:
    ECorruptFile() : std::runtime_error("Compressed file is corrupt") {}
};

// A key the cipher cannot use (empty, or longer than 255 bytes), or deciphered data whose
// pad count does not fit.
class ECipherError : public std::runtime_error {
public:
    explicit ECipherError(const std::string& message) : std::runtime_error(message) {}
};

// A file that could not be opened, created or written.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace nib
