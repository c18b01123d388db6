#pragma once
// The character format of a group's character state. Runs of text mostly repeat the
// state before them, so the last format made is kept.

#include "richedit/rtf/RtfColorTable.h"
#include "richedit/rtf/RtfFontTable.h"
#include "richedit/rtf/RtfState.h"

#include <QTextCharFormat>

namespace nib::rtf {

class CharFormats {
public:
    CharFormats(const FontTable& fonts, const ColorTable& colors)
        : fonts_(fonts), colors_(colors) {}

    const QTextCharFormat& of(const CharState& c);
    // The tables changed: formats made before may name other fonts or colours.
    void forget() { valid_ = false; }

private:
    const FontTable& fonts_;
    const ColorTable& colors_;
    CharState state_;
    QTextCharFormat format_;
    bool valid_ = false;
};

} // namespace nib::rtf
