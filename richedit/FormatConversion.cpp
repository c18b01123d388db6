/*
 * Converts between Qt's character and block formats and the control's CharFormat and ParaFormat
 * records, and removes explicit text colour. Reading a Qt format reports every member, taking what
 * the format leaves unset from the default font. Writing one sets only the members the record's
 * mask names. Paragraph indents map a start and an offset in twips onto Qt's left margin and text
 * indent, and paraFormatOf and applyIndents use the same mapping in opposite directions.
 */
#include "richedit/FormatConversion.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace nib {

namespace {

// Sizes given in pixels (a widget's font often is) are layout pixels at 96 per inch.
double sizeInPoints(const QTextCharFormat& f, const QFont& defaultFont) {
    // An explicit point size wins, then a pixel size, then the default font's point size. Failing
    // all three, the font's pixel size is used; Qt reports -1 for it when the size was set in
    // points, so that case is clamped to 0.
    if (f.hasProperty(QTextFormat::FontPointSize)) return f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontPixelSize))
        return f.intProperty(QTextFormat::FontPixelSize) / kLayoutUnitsPerPoint;
    if (defaultFont.pointSizeF() > 0) return defaultFont.pointSizeF();
    return std::max(defaultFont.pixelSize(), 0) / kLayoutUnitsPerPoint;
}

} // namespace

CharFormat charFormatFromQt(const QTextCharFormat& f, const QFont& defaultFont) {
    CharFormat c;
    // Every member is filled, either from the format or from the default font.
    c.mask = CFM_ALL;
    // Any weight at or above DemiBold counts as bold, so 600 reads as bold. Only when the format
    // has no weight does the default font decide.
    if (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                               : defaultFont.bold())
        c.styles |= fsBold;
    if (f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic())
        c.styles |= fsItalic;
    // The default font's underline applies only when the format sets neither underline property,
    // so an explicit "no underline" overrides an underlined font.
    if (f.fontUnderline() ||
        (!f.hasProperty(QTextFormat::TextUnderlineStyle) &&
         !f.hasProperty(QTextFormat::FontUnderline) && defaultFont.underline()))
        c.styles |= fsUnderline;
    if (f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont.strikeOut())
        c.styles |= fsStrikeOut;
    // Any other alignment, such as middle or top, reads as no vertical offset.
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        c.vertical = VerticalPosition::Subscript;
        break;
    case QTextCharFormat::AlignSuperScript:
        c.vertical = VerticalPosition::Superscript;
        break;
    default:
        c.vertical = VerticalPosition::None;
    }
    // A foreground counts only when it is set and has a brush; otherwise autoColor and color keep
    // the values CharFormat starts with.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        c.autoColor = false;
        c.color = f.foreground().color();
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        c.backColor = f.background().color();
    const QStringList families = f.fontFamilies().toStringList();
    c.faceName = !families.isEmpty() ? families.first() : defaultFont.family();
    // Twenty twips per point, rounded to nearest: 10.5 pt gives 210 twips, and 11.03 pt gives
    // 220.6, which rounds to 221.
    c.heightTwips = static_cast<int>(std::lround(sizeInPoints(f, defaultFont) * 20.0));
    return c;
}

QTextCharFormat qtCharFormatFrom(const CharFormat& c) {
    QTextCharFormat f;
    // Unmasked members stay absent from the result, so merging it leaves those properties of the
    // text as they are.
    if (c.mask & CFM_BOLD) f.setFontWeight((c.styles & fsBold) ? QFont::Bold : QFont::Normal);
    if (c.mask & CFM_ITALIC) f.setFontItalic(c.styles & fsItalic);
    if (c.mask & CFM_UNDERLINE) f.setFontUnderline(c.styles & fsUnderline);
    if (c.mask & CFM_STRIKEOUT) f.setFontStrikeOut(c.styles & fsStrikeOut);
    if (c.mask & CFM_VERTICAL) {
        f.setVerticalAlignment(
            c.vertical == VerticalPosition::Subscript     ? QTextCharFormat::AlignSubScript
            : c.vertical == VerticalPosition::Superscript ? QTextCharFormat::AlignSuperScript
                                                          : QTextCharFormat::AlignNormal);
    }
    if ((c.mask & CFM_COLOR) && !c.autoColor) f.setForeground(c.color);
    // An invalid back colour sets nothing, just like an automatic text colour.
    if ((c.mask & CFM_BACKCOLOR) && c.backColor.isValid()) f.setBackground(c.backColor);
    if (c.mask & CFM_FACE) f.setFontFamilies(QStringList{c.faceName});
    // The inverse of the conversion above: 210 twips gives 10.5 pt.
    if (c.mask & CFM_SIZE) f.setFontPointSize(c.heightTwips / 20.0);
    return f;
}

// Left and right carry AlignAbsolute, so they do not swap in right-to-left text; centre and
// justify have no direction.
Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

Alignment alignmentFromQt(Qt::Alignment a) {
    // Justify is checked first. AlignTrailing also reads as right, while leading alignment falls
    // through to left.
    if (a & Qt::AlignJustify) return Alignment::Justify;
    if (a & Qt::AlignHCenter) return Alignment::Center;
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::Right;
    return Alignment::Left;
}

ParaFormat paraFormatOf(const QTextBlock& block) {
    ParaFormat p;
    p.mask = PFM_ALIGNMENT | PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    const QTextBlockFormat f = block.blockFormat();
    p.alignment = alignmentFromQt(f.alignment());
    if (const QTextList* list = block.textList()) {
        const auto style = list->format().style();
        const bool bullet = style == QTextListFormat::ListDisc ||
                            style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare;
        // Decimal, letter and roman list styles are all reported as arabic numbering. A block
        // outside any list keeps ParaFormat's default numbering.
        p.numbering = bullet ? PFN_BULLET : PFN_ARABIC;
    }
    // First line at leftMargin + textIndent; later lines at leftMargin.
    p.startIndentTwips = layoutToTwips(f.leftMargin() + f.textIndent());
    // For example, a left margin of 40 and a text indent of -20 (layout units) give a start of 20
    // and an offset of 20, so later lines sit at 40 = start + offset.
    p.offsetTwips = layoutToTwips(-f.textIndent());
    p.rightIndentTwips = layoutToTwips(f.rightMargin());
    return p;
}

void applyIndents(QTextBlockFormat& f, const ParaFormat& p, unsigned mask) {
    // Begins from the block's current indents, so an indent the mask leaves out is kept. The
    // inverse of paraFormatOf: a start of 1440 and an offset of 360 twips become a left margin of
    // 1800 and a text indent of -360.
    int start = layoutToTwips(f.leftMargin() + f.textIndent());
    int offset = layoutToTwips(-f.textIndent());
    if (mask & PFM_STARTINDENT) start = p.startIndentTwips;
    if (mask & PFM_OFFSET) offset = p.offsetTwips;
    if (mask & (PFM_STARTINDENT | PFM_OFFSET)) {
        f.setLeftMargin(twipsToLayout(start + offset));
        f.setTextIndent(-twipsToLayout(offset));
    }
    if (mask & PFM_RIGHTINDENT) f.setRightMargin(twipsToLayout(p.rightIndentTwips));
}

void clearTextColor(QTextCursor& cursor) {
    // Without a selection, only the format for the next typed text changes.
    if (!cursor.hasSelection()) {
        QTextCharFormat f = cursor.charFormat();
        f.clearForeground();
        cursor.setCharFormat(f);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* doc = cursor.document();
    QTextCursor run(doc);
    // Each fragment overlapping the selection is clamped to it; a selection from 5 to 12 over a
    // fragment from 0 to 8 rewrites only 5 to 8. Only fragments that carry a foreground are
    // touched, and each keeps its other properties.
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to || !fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                continue;
            QTextCharFormat f = fragment.charFormat();
            f.clearForeground();
            run.setPosition(from);
            run.setPosition(to, QTextCursor::KeepAnchor);
            run.setCharFormat(f);
        }
    }
}

} // namespace nib
