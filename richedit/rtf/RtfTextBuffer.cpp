#include "richedit/rtf/RtfTextBuffer.h"

#include "richedit/rtf/RtfCodePage.h"

namespace nib::rtf {

void TextBuffer::decode() {
    if (bytes_.empty()) return;
    appendDecoded(codePage_, bytes_, text_);
    bytes_.clear();
}

// A high surrogate without its low half stands, with the character that took the low
// half's place, for one "?", as other readers show it.
bool TextBuffer::absorbedBySurrogate() {
    if (!highSurrogate_) return false;
    highSurrogate_ = 0;
    text_.append(QLatin1Char('?'));
    return true;
}

void TextBuffer::bytes(std::string_view bytes, int codePage) {
    // The first byte after a lone high surrogate took the low half's place. Pending bytes are
    // decoded first, then one "?" stands for both, and that byte is dropped.
    if (highSurrogate_) {
        decode();
        absorbedBySurrogate();
        bytes.remove_prefix(1);
        if (bytes.empty()) return;
    }
    // Bytes of one code page are decoded together, so a character split over two \' escapes stays
    // whole.
    if (!bytes_.empty() && codePage_ != codePage) decode();
    codePage_ = codePage;
    bytes_.append(bytes);
}

void TextBuffer::character(char16_t c) {
    decode();
    if (absorbedBySurrogate()) return;
    text_.append(QChar(c));
}

void TextBuffer::unicode(char16_t c) {
    decode();
    if (QChar::isHighSurrogate(c)) {
        absorbedBySurrogate();
        highSurrogate_ = c;
    } else if (QChar::isLowSurrogate(c)) {
        if (highSurrogate_) {
            text_.append(QChar(highSurrogate_));
            text_.append(QChar(c));
            highSurrogate_ = 0;
        } else {
            // A low half with no high half before it is shown as "?".
            text_.append(QLatin1Char('?'));
        }
    } else {
        character(c);
    }
}

QString& TextBuffer::text() {
    decode();
    return text_;
}

void TextBuffer::finish() {
    decode();
    absorbedBySurrogate();
}

} // namespace nib::rtf
