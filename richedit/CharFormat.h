#pragma once
// The character and paragraph attributes the commands read and write, in the
// rich edit control's own terms (twips, style bits, alignment codes).

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>

namespace nib {

// Style set as a bit set: bold = 1, italic = 2, underline = 4, strike-out = 8.
enum StyleBit : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum class VerticalPosition { None = 0, Subscript = 1, Superscript = 2 };

// Which members of a CharFormat a write touches.
enum CharMask : unsigned {
    CFM_BOLD = 0x001,
    CFM_ITALIC = 0x002,
    CFM_UNDERLINE = 0x004,
    CFM_STRIKEOUT = 0x008,
    CFM_STYLES = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT,
    CFM_VERTICAL = 0x010, // subscript and superscript, always together
    CFM_COLOR = 0x020,
    CFM_BACKCOLOR = 0x040,
    CFM_FACE = 0x080,
    CFM_SIZE = 0x100,
    CFM_ALL = 0x1FF,
};

struct CharFormat {
    unsigned mask = 0;
    unsigned styles = 0;
    VerticalPosition vertical = VerticalPosition::None;
    bool autoColor = true; // text in the window-text colour
    QColor color;
    QColor backColor; // invalid when the background is automatic
    QString faceName;
    int heightTwips = 0; // size in twentieths of a point

    int sizePoints() const { return heightTwips / 20; }
};

// Alignment codes as stored: value + 1 of the commands' alignment (left 0, right 1, centre 2).
enum class Alignment { Left = 1, Right = 2, Center = 3, Justify = 4 };

enum ParaMask : unsigned {
    PFM_ALIGNMENT = 0x01,
    PFM_NUMBERING = 0x02,
    PFM_STARTINDENT = 0x04,
    PFM_OFFSET = 0x08,
    PFM_RIGHTINDENT = 0x10,
};

// Numbering codes: 0 none, 1 bullet; a loaded document may bring others (numbers).
enum Numbering : int { PFN_NONE = 0, PFN_BULLET = 1, PFN_ARABIC = 2 };

struct ParaFormat {
    unsigned mask = 0;
    Alignment alignment = Alignment::Left;
    int numbering = PFN_NONE;
    int startIndentTwips = 0; // first line, from the left margin
    int offsetTwips = 0;      // later lines, relative to the first line
    int rightIndentTwips = 0; // from the right margin
};

// Document layout units per point: the text layout works in pixels at 96 per inch.
constexpr double kLayoutUnitsPerPoint = 96.0 / 72.0;
inline double twipsToLayout(int twips) {
    return twips / 20.0 * kLayoutUnitsPerPoint;
}
// Measures from outside (pasted or imported pages) can be anything: past about 170 m a
// measure is damage, not layout, and it is held there so that sums of it stay in range.
constexpr int kMaxTwips = 10'000'000;
inline int layoutToTwips(double units) {
    const double t = units / kLayoutUnitsPerPoint * 20.0;
    if (std::isnan(t)) return 0;
    const double held = std::clamp(t, -double(kMaxTwips), double(kMaxTwips));
    return static_cast<int>(held < 0 ? held - 0.5 : held + 0.5);
}

} // namespace nib
