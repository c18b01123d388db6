/*
 * Builds a QTextCharFormat from a character state and keeps each one made, keyed by the whole
 * state, together with an id that never repeats within one reading. made() looks a state up or
 * makes its format. make() reads fonts and colours from tables held by reference, so forget() must
 * follow any change to those tables.
 */
#include "richedit/rtf/RtfCharFormats.h"

#include <QHash>

namespace nib::rtf {

std::size_t CharFormats::Hash::operator()(const CharState& c) const {
    std::size_t h = qHash(c.href);
    // Every field of the state feeds the hash; the six flags are packed into one int first.
    for (const int v :
         {c.font, c.halfPoints, c.underline, c.foreground, c.background, int(c.vertical),
          int(c.bold) | int(c.italic) << 1 | int(c.strike) << 2 | int(c.caps) << 3 |
              int(c.smallCaps) << 4 | int(c.hidden) << 5})
        h = h * 31 + std::size_t(v);
    return h;
}

const CharFormats::Made& CharFormats::made(const CharState& c) {
    if (const auto found = made_.find(c); found != made_.end()) return found->second;
    // Clearing when 4096 states are kept bounds memory; ids keep counting, so a format made again
    // gets a new id.
    if (made_.size() == kKept) made_.clear();
    return made_.emplace(c, Made{make(c), nextId_++}).first->second;
}

QTextCharFormat CharFormats::make(const CharState& c) const {
    QTextCharFormat f;
    if (const QString family = fonts_.family(c.font); !family.isEmpty())
        f.setFontFamilies(QStringList{family});
    // halfPoints counts half points: 24 gives 12 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    // The underline number is used directly as Qt's UnderlineStyle value.
    if (c.underline) f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(c.underline));
    if (c.strike) f.setFontStrikeOut(true);
    if (c.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = colors_.color(c.foreground); fg.isValid()) f.setForeground(fg);
    if (const QColor bg = colors_.color(c.background); bg.isValid()) f.setBackground(bg);
    // caps takes precedence over smallCaps when both are set.
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (!c.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(c.href);
    }
    return f;
}

} // namespace nib::rtf
