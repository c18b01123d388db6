// The reader's document text: characters, character and paragraph properties, tables.
#include "richedit/rtf/RtfReader.h"

#include "richedit/rtf/RtfCodePage.h"

#include <QTextDocument>

#include <algorithm>

namespace nib::rtf {

namespace {

bool toggle(const Token& t) {
    return !t.hasParam || t.param != 0;
}

// Numbering styles the document model draws itself; others keep their printed marker.
bool drawnNfc(int nfc) {
    return (nfc >= 0 && nfc <= 4) || nfc == 23 || nfc == 255;
}

QTextListFormat::Style styleForNfc(int nfc) {
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

int Reader::codePage() const {
    const int font = stack_.back().chr.font;
    const auto it = fonts_.find(font);
    if (it == fonts_.end()) return docCodePage_;
    if (it->second.codePage > 0) return it->second.codePage;
    return it->second.charset < 0 ? docCodePage_
                                  : codePageForCharset(it->second.charset, docCodePage_);
}

QColor Reader::color(int index) const {
    if (index < 0 || index >= static_cast<int>(colors_.size())) return {};
    return colors_[static_cast<std::size_t>(index)];
}

QTextCharFormat Reader::charFormat() {
    const CharState& c = top().chr;
    if (cacheValid_ && cachedState_ == c) return cachedFormat_;
    QTextCharFormat f;
    const auto font = fonts_.find(c.font);
    if (font != fonts_.end() && !font->second.name.isEmpty())
        f.setFontFamilies(QStringList{font->second.name});
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.underline) f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(c.underline));
    if (c.strike) f.setFontStrikeOut(true);
    if (c.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = color(c.foreground); fg.isValid()) f.setForeground(fg);
    if (const QColor bg = color(c.background); bg.isValid()) f.setBackground(bg);
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (!c.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(c.href);
    }
    cachedState_ = c;
    cachedFormat_ = f;
    cacheValid_ = true;
    return f;
}

void Reader::decodePending() {
    if (pendingBytes_.empty()) return;
    appendDecoded(pendingCodePage_, pendingBytes_, pendingText_);
    pendingBytes_.clear();
}

void Reader::appendChar(char16_t c) {
    const GroupState& g = top();
    if (g.dest != Destination::Body || g.objectResult) return;
    decodePending();
    if (absorbedBySurrogate()) return;
    pendingText_.append(QChar(c));
}

// A high surrogate without its low half stands, with the character that took the low
// half's place, for one "?", as other readers show it.
bool Reader::absorbedBySurrogate() {
    if (!highSurrogate_) return false;
    highSurrogate_ = 0;
    pendingText_.append(QLatin1Char('?'));
    return true;
}

void Reader::flush() {
    decodePending();
    if (pendingText_.isEmpty()) return;
    if (top().chr.hidden)
        builder_.hidden(pendingText_, charFormat());
    else
        builder_.text(pendingText_, charFormat(), top().para, top().marker);
    pendingText_.clear();
}

ListRef Reader::listFor(const ParaState& para) {
    ListRef ref;
    const int level = std::clamp(para.listOverride >= 0 ? para.listLevel : para.legacyLevel, 0, 8);
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    if (para.listOverride >= 0) {
        const auto ov = overrides_.find(para.listOverride);
        const auto def = ov == overrides_.end() ? listLevels_.end() : listLevels_.find(ov->second);
        if (def != listLevels_.end() && level < static_cast<int>(def->second.size())) {
            const int nfc = def->second[static_cast<std::size_t>(level)];
            if (!drawnNfc(nfc)) return ref;
            style = styleForNfc(nfc);
        } else if (para.legacyKind == 1) {
            style = QTextListFormat::ListDisc;
        } else if (para.legacyKind == 2) {
            style = static_cast<QTextListFormat::Style>(para.legacyStyle);
        } else {
            return ref; // a list we know nothing of: its printed marker stays
        }
        ref.group = "ls" + std::to_string(para.listOverride);
    } else if (para.legacyKind != 0) {
        style = para.legacyKind == 1 ? QTextListFormat::ListDisc
                                     : static_cast<QTextListFormat::Style>(para.legacyStyle);
        ref.group = "pn" + std::to_string(legacySerial_) + ":" + std::to_string(para.legacyKind);
    } else {
        return ref;
    }
    ref.level = level;
    ref.key = ref.group + ":" + std::to_string(level);
    ref.format.setStyle(style);
    ref.format.setIndent(level + 1);
    return ref;
}

void Reader::endParagraph() {
    flush();
    ParaState& para = top().para;
    const bool legacy = para.legacyKind != 0 && para.listOverride < 0;
    if (legacy && !lastLegacy_) ++legacySerial_;
    lastLegacy_ = legacy;
    builder_.endParagraph(para, listFor(para));
    para.pageBreakBefore = false;
}

void Reader::bodyWord(Kw kw, const Token& t) {
    if (charWord(kw, t) || paraWord(kw, t)) return;
    GroupState& g = top();
    switch (kw) {
    case Kw::Par:
    case Kw::Sect:
        endParagraph();
        break;
    case Kw::Page:
        endParagraph();
        top().para.pageBreakBefore = true;
        break;
    case Kw::Line:
        appendChar(0x2028);
        break;
    case Kw::Tab:
        appendChar(u'\t');
        break;
    case Kw::Lquote:
        appendChar(0x2018);
        break;
    case Kw::Rquote:
        appendChar(0x2019);
        break;
    case Kw::Ldblquote:
        appendChar(0x201C);
        break;
    case Kw::Rdblquote:
        appendChar(0x201D);
        break;
    case Kw::Endash:
        appendChar(0x2013);
        break;
    case Kw::Emdash:
        appendChar(0x2014);
        break;
    case Kw::Bullet:
        appendChar(0x2022);
        break;
    case Kw::Enspace:
        appendChar(0x2002);
        break;
    case Kw::Emspace:
        appendChar(0x2003);
        break;
    case Kw::Qmspace:
        appendChar(0x2005);
        break;
    case Kw::Zwj:
        appendChar(0x200D);
        break;
    case Kw::Zwnj:
        appendChar(0x200C);
        break;
    case Kw::Ansi:
        docCodePage_ = 1252;
        break;
    case Kw::Mac:
        docCodePage_ = 10000;
        break;
    case Kw::Pc:
        docCodePage_ = 437;
        break;
    case Kw::Pca:
        docCodePage_ = 850;
        break;
    case Kw::Ansicpg:
        docCodePage_ = t.hasParam && t.param > 0 ? t.param : 1252;
        break;
    case Kw::Deff:
        defaultFont_ = t.param;
        g.chr.font = t.param;
        break;
    case Kw::Trowd:
        cellx_.clear();
        break;
    case Kw::Cellx:
        cellx_.push_back(t.param);
        break;
    case Kw::Cell:
        flush();
        builder_.endCell(1, g.para, listFor(g.para));
        break;
    case Kw::Nestcell:
        flush();
        builder_.endCell(std::max(2, g.para.tableDepth()), g.para, listFor(g.para));
        break;
    case Kw::Row:
        flush();
        builder_.endRow(1, cellx_);
        break;
    case Kw::Objw:
        if (!objects_.empty()) objects_.back().widthTwips = t.param;
        break;
    case Kw::Objh:
        if (!objects_.empty()) objects_.back().heightTwips = t.param;
        break;
    default:
        break;
    }
}

bool Reader::charWord(Kw kw, const Token& t) {
    CharState& c = top().chr;
    const CharState before = c;
    switch (kw) {
    case Kw::Plain: {
        const QString href = c.href;
        c = CharState{};
        c.font = defaultFont_;
        c.href = href;
        break;
    }
    case Kw::B:
        c.bold = toggle(t);
        break;
    case Kw::I:
        c.italic = toggle(t);
        break;
    case Kw::Ul:
        c.underline = toggle(t) ? QTextCharFormat::SingleUnderline : 0;
        break;
    case Kw::UlThick:
        c.underline = toggle(t) ? QTextCharFormat::SingleUnderline : 0;
        break;
    case Kw::UlDouble:
        c.underline = toggle(t) ? QTextCharFormat::SingleUnderline : 0;
        break;
    case Kw::UlDotted:
        c.underline = toggle(t) ? QTextCharFormat::DotLine : 0;
        break;
    case Kw::UlDash:
        c.underline = toggle(t) ? QTextCharFormat::DashUnderline : 0;
        break;
    case Kw::UlDashDot:
        c.underline = toggle(t) ? QTextCharFormat::DashDotLine : 0;
        break;
    case Kw::UlDashDotDot:
        c.underline = toggle(t) ? QTextCharFormat::DashDotDotLine : 0;
        break;
    case Kw::UlWave:
        c.underline = toggle(t) ? QTextCharFormat::WaveUnderline : 0;
        break;
    case Kw::Ulnone:
        c.underline = 0;
        break;
    case Kw::Strike:
        c.strike = toggle(t);
        break;
    case Kw::Super:
        c.vertical = toggle(t) ? Vertical::Super : Vertical::Normal;
        break;
    case Kw::Sub:
        c.vertical = toggle(t) ? Vertical::Sub : Vertical::Normal;
        break;
    case Kw::Nosupersub:
        c.vertical = Vertical::Normal;
        break;
    case Kw::Up:
        c.vertical = t.param > 0 || !t.hasParam ? Vertical::Super : Vertical::Normal;
        break;
    case Kw::Dn:
        c.vertical = t.param > 0 || !t.hasParam ? Vertical::Sub : Vertical::Normal;
        break;
    case Kw::Cf:
        c.foreground = t.param;
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::Chcbpat:
        c.background = t.param;
        break;
    case Kw::F:
        c.font = t.param;
        break;
    case Kw::Fs:
        if (t.hasParam && t.param > 0) c.halfPoints = std::min(t.param, 3276);
        break;
    case Kw::Caps:
        c.caps = toggle(t);
        break;
    case Kw::Scaps:
        c.smallCaps = toggle(t);
        break;
    case Kw::V:
        c.hidden = toggle(t);
        break;
    default:
        return false;
    }
    if (!(before == c)) {
        // Text read so far keeps the properties it was read with.
        CharState now = c;
        c = before;
        flush();
        top().chr = now;
    }
    return true;
}

bool Reader::paraWord(Kw kw, const Token& t) {
    ParaState& p = top().para;
    const int v = t.hasParam ? std::clamp(t.param, -31680, 31680) : 0;
    switch (kw) {
    case Kw::Pard: {
        const bool pageBreak = p.pageBreakBefore; // from a \page just before
        p = ParaState{};
        p.pageBreakBefore = pageBreak;
        break;
    }
    case Kw::Ql:
        p.alignment = 0;
        break;
    case Kw::Qc:
        p.alignment = 1;
        break;
    case Kw::Qr:
        p.alignment = 2;
        break;
    case Kw::Qj:
        p.alignment = 3;
        break;
    case Kw::Li:
        p.leftTwips = v;
        break;
    case Kw::Ri:
        p.rightTwips = v;
        break;
    case Kw::Fi:
        p.firstTwips = v;
        break;
    case Kw::Sb:
        p.spaceBefore = std::max(v, 0);
        break;
    case Kw::Sa:
        p.spaceAfter = std::max(v, 0);
        break;
    case Kw::Sl:
        p.lineSpacing = v;
        break;
    case Kw::Slmult:
        p.lineMultiple = toggle(t);
        break;
    case Kw::Tqc:
        p.pendingTabKind = 1;
        break;
    case Kw::Tqr:
        p.pendingTabKind = 2;
        break;
    case Kw::Tqdec:
        p.pendingTabKind = 3;
        break;
    case Kw::Tx:
    case Kw::Tb:
        if (p.tabs.size() < 64 && v > 0) p.tabs.append(TabStop{v, p.pendingTabKind});
        p.pendingTabKind = 0;
        break;
    case Kw::Intbl:
        p.inTable = true;
        break;
    case Kw::Itap:
        p.nesting = std::clamp(t.param, 0, 64);
        break;
    case Kw::Ls:
        p.listOverride = std::max(t.param, 0);
        break;
    case Kw::Ilvl:
        p.listLevel = std::clamp(t.param, 0, 8);
        break;
    case Kw::Pagebb:
        p.pageBreakBefore = toggle(t);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace nib::rtf
