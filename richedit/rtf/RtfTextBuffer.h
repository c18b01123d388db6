#pragma once
// Document text read but not yet laid out: bytes still in their code page, characters
// decoded, and the high half of a surrogate pair waiting for its low half.

#include <QString>

#include <string>
#include <string_view>

namespace nib::rtf {

class TextBuffer {
public:
    void bytes(std::string_view bytes, int codePage);
    void character(char16_t c);
    // A \u character: surrogate halves pair up here.
    void unicode(char16_t c);
    // The text so far, decoded; the caller empties it once laid out.
    QString& text();
    // At the end of the input: a high surrogate still waiting stands for "?".
    void finish();

private:
    void decode();
    bool absorbedBySurrogate();

    std::string bytes_;
    int codePage_ = 1252;
    QString text_;
    char16_t highSurrogate_ = 0;
};

} // namespace nib::rtf
