#pragma once
// The character format of a group's character state. A document uses few states, each
// many times over (bold, then plain, then italic...), so the format made for each is kept.

#include "richedit/rtf/RtfColorTable.h"
#include "richedit/rtf/RtfFontTable.h"
#include "richedit/rtf/RtfState.h"

#include <QTextCharFormat>

#include <unordered_map>

namespace nib::rtf {

class CharFormats {
public:
    CharFormats(const FontTable& fonts, const ColorTable& colors)
        : fonts_(fonts), colors_(colors) {}

    struct Made {
        QTextCharFormat format;
        int id = 0; // one per format made in this reading, never given again
    };
    const Made& made(const CharState& c);
    const QTextCharFormat& of(const CharState& c) { return made(c).format; }
    // The tables changed: formats made before may name other fonts or colours.
    void forget() { made_.clear(); }

private:
    struct Hash {
        std::size_t operator()(const CharState& c) const;
    };
    // More states than this (a file of ever new links) start the store anew.
    static constexpr std::size_t kKept = 4096;

    QTextCharFormat make(const CharState& c) const;

    const FontTable& fonts_;
    const ColorTable& colors_;
    std::unordered_map<CharState, Made, Hash> made_;
    int nextId_ = 0;
};

} // namespace nib::rtf
