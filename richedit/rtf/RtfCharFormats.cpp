#include "richedit/rtf/RtfCharFormats.h"

namespace nib::rtf {

const QTextCharFormat& CharFormats::of(const CharState& c) {
    if (valid_ && state_ == c) return format_;
    QTextCharFormat f;
    if (const QString family = fonts_.family(c.font); !family.isEmpty())
        f.setFontFamilies(QStringList{family});
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.underline) f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(c.underline));
    if (c.strike) f.setFontStrikeOut(true);
    if (c.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = colors_.color(c.foreground); fg.isValid()) f.setForeground(fg);
    if (const QColor bg = colors_.color(c.background); bg.isValid()) f.setBackground(bg);
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (!c.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(c.href);
    }
    state_ = c;
    format_ = f;
    valid_ = true;
    return format_;
}

} // namespace nib::rtf
