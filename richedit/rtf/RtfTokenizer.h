#pragma once
// Splits RTF bytes into groups, control words, control symbols, hex bytes and text.
// Everything is bounded by the input: a length the file claims never reads past its end.

#include <cstdint>
#include <string_view>

namespace nib::rtf {

struct Token {
    enum Kind { End, GroupStart, GroupEnd, Word, Symbol, Hex, BadHex, Text };
    Kind kind = End;
    std::string_view word; // control word name, or the symbol character
    bool hasParam = false;
    int param = 0;
    std::string_view text;  // Text: the bytes of the run (line ends removed)
    std::uint8_t hex = 0;   // Hex: the byte value
    std::size_t offset = 0; // where the token starts in the input
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view data) : data_(data) {}

    Token next();
    // The raw bytes after a \binN word: at most n, never past the end.
    std::string_view binary(std::int64_t n);
    // Skips to the end of the current group (the opening brace already read);
    // returns false when the input ends first.
    bool skipGroup();

    std::size_t position() const { return pos_; }
    std::string_view data() const { return data_; }

private:
    Token controlWord(std::size_t start);

    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace nib::rtf
