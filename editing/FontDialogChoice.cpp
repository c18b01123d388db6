/*
 * Turns a selection's character format into the font dialog's first choice, and the dialog's
 * answer back into a masked format. The value from fontDialogInitial must be kept, because
 * fontDialogChanges compares the answer against that same shown value to find what changed.
 */
#include "editing/FontDialogChoice.h"

#include "editing/FormatCommands.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace nib {

FontChoice fontDialogInitial(const CharFormat& current) {
    QFont font(current.faceName);
    // A size of 0 or less leaves QFont's default point size in place.
    if (current.sizePoints() > 0) font.setPointSize(current.sizePoints());
    font.setBold(current.styles & fsBold);
    font.setItalic(current.styles & fsItalic);
    // QFontInfo reports the face the font system actually matched; its family and style name are
    // what the dialog lists.
    const QFontInfo resolved(font);
    QFont shown(resolved.family());
    shown.setPointSize(font.pointSize());
    shown.setBold(font.bold());
    shown.setItalic(font.italic());
    shown.setStyleName(resolved.styleName());
    shown.setUnderline(current.styles & fsUnderline);
    shown.setStrikeOut(current.styles & fsStrikeOut);
    return {shown, shownTextColor(current)};
}

CharFormat fontDialogChanges(const FontChoice& shown, const FontChoice& chosen) {
    CharFormat f;
    const QFont& before = shown.font;
    const QFont& after = chosen.font;
    // Families are compared without regard to case, so a change in case alone is not written. The
    // name is cut to 31 characters.
    if (after.family().compare(before.family(), Qt::CaseInsensitive) != 0) {
        f.mask |= CFM_FACE;
        f.faceName = after.family().left(31);
    }
    // Sizes are compared rounded to whole points, so 10.4 against 10 is no change. A new size of
    // 12 gives 240 twips.
    const int size = qRound(after.pointSizeF());
    if (size > 0 && size != qRound(before.pointSizeF())) {
        f.mask |= CFM_SIZE;
        f.heightTwips = size * 20;
    }
    const struct {
        unsigned bit;
        CharMask mask;
        bool was, is;
    } effects[] = {
        {fsBold, CFM_BOLD, before.bold(), after.bold()},
        {fsItalic, CFM_ITALIC, before.italic(), after.italic()},
        {fsUnderline, CFM_UNDERLINE, before.underline(), after.underline()},
        {fsStrikeOut, CFM_STRIKEOUT, before.strikeOut(), after.strikeOut()},
    };
    // Only effects that changed enter the mask. A cleared effect sets its mask bit but leaves its
    // style bit 0, which turns it off.
    for (const auto& e : effects) {
        if (e.was == e.is) continue;
        f.mask |= e.mask;
        if (e.is) f.styles |= e.bit;
    }
    // QColor::rgb reports alpha as opaque, so only the red, green and blue channels decide whether
    // the colour changed.
    if (chosen.color.rgb() != shown.color.rgb()) {
        f.mask |= CFM_COLOR;
        f.color = chosen.color;
        // Text left in the window-text colour stays automatic.
        f.autoColor = chosen.color.rgb() == windowTextColor().rgb();
    }
    return f;
}

} // namespace nib
