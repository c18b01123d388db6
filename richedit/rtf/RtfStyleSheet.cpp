/*
 * Keeps, for each style number, the character and paragraph state read from the style sheet, and
 * lays it onto a paragraph when a style number names it. add fills the table and apply reads it. A
 * later add with the same number replaces the earlier one.
 */
#include "richedit/rtf/RtfStyleSheet.h"

#include <QRegularExpression>

namespace nib::rtf {

int headingLevelOfName(const QString& name) {
    static const QRegularExpression heading(
        QStringLiteral("^(heading|titre|\\x{00FC}berschrift|titolo|t\\x{00ED}tulo)\\s*([1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = heading.match(name.trimmed());
    // The captured digit 1 to 9 gives level 0 to 8: " Heading 3 " is trimmed, matches, and gives
    // 2.
    return m.hasMatch() ? m.captured(2).toInt() - 1 : -1;
}

void StyleSheet::add(int number, const CharState& chr, const ParaState& para, const QString& name) {
    Style style{chr, para};
    // A level set by the style's own words wins; only a style without one takes its level from its
    // name.
    if (style.para.outlineLevel < 0) style.para.outlineLevel = headingLevelOfName(name);
    // Page breaks are never stored with a style, so applying a style can't put one on a paragraph.
    style.para.pageBreakBefore = false;
    styles_.insert_or_assign(number, style);
}

void StyleSheet::apply(int number, CharState& chr, ParaState& para, const CharState& plain) const {
    const auto it = styles_.find(number);
    if (it == styles_.end()) return;
    const ParaState& s = it->second.para;
    // What places the paragraph (table, list, page break) is the paragraph's own.
    para.alignment = s.alignment;
    para.leftTwips = s.leftTwips;
    para.rightTwips = s.rightTwips;
    para.firstTwips = s.firstTwips;
    para.spaceBefore = s.spaceBefore;
    para.spaceAfter = s.spaceAfter;
    para.lineSpacing = s.lineSpacing;
    para.lineMultiple = s.lineMultiple;
    para.tabs = s.tabs;
    para.outlineLevel = s.outlineLevel;
    // The characters count as having no formatting of their own when they equal plain, once link
    // and hidden are set aside. Link and hidden come from the surrounding run and outlive the
    // style.
    CharState own = chr;
    own.href = plain.href;
    own.hidden = plain.hidden;
    if (!(own == plain)) return;
    const QString href = chr.href;
    const bool hidden = chr.hidden;
    chr = it->second.chr;
    chr.href = href;
    chr.hidden = hidden;
}

} // namespace nib::rtf
