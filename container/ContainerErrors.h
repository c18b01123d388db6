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

// A file that could not be opened, read, created or written. The parts stay available so
// that other front ends can phrase the message in their own words.
class EFileError : public std::runtime_error {
public:
    enum class Action { Open, Read, Create, Write };

    EFileError(Action action, const std::string& path, int errorNumber);

    Action action;
    std::string path;
    int errorNumber; // errno
};

} // namespace nib
