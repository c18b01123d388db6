// The reader's document text: characters, character and paragraph properties, tables.
#include "richedit/rtf/RtfReader.h"

#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

#include <algorithm>

namespace nib::rtf {

namespace {

// A word with no parameter or a nonzero one turns the property on, so "\b" and "\b1" give true and
// "\b0" gives false.
bool toggle(const Token& t) {
    return !t.hasParam || t.param != 0;
}

} // namespace

// Only the font differs from a default CharState: it takes the document's default font, which the
// DefaultFont word sets.
CharState Reader::plainState() const {
    CharState c;
    c.font = fonts_.defaultFont;
    return c;
}

// Characters outside the body, or inside an object's result, are dropped here. Marking the text as
// begun makes later kept groups travel with the text rather than with the document.
void Reader::appendChar(char16_t c) {
    const GroupState& g = top();
    if (g.dest != Destination::Body || g.objectResult) return;
    textBegun_ = true;
    text_.character(c);
}

// The buffer is handed over with the top group's character state, so this must run before that
// state changes. Hidden text goes through builder_.hidden with a plain format, and visible text
// goes with the made format, the paragraph state and the marker flag. An empty buffer does
// nothing.
void Reader::flush() {
    QString& text = text_.text();
    if (text.isEmpty()) return;
    const GroupState& g = top();
    if (g.chr.hidden)
        builder_.hidden(text, formats_.of(g.chr));
    else
        builder_.text(text, formats_.made(g.chr), g.para, g.marker);
    text.clear();
}

// The text is flushed before the paragraph ends so that it lands inside it. The list tables hear
// of the end before the builder asks listFor for the paragraph's list. Clearing pageBreakBefore
// afterwards limits a break to one paragraph.
void Reader::endParagraph() {
    flush();
    ParaState& para = top().para;
    lists_.paragraphEnded(para);
    builder_.endParagraph(para, listFor(para));
    para.pageBreakBefore = false;
}

// Character words are tried first, then paragraph words, then the rest. Paragraph words and the
// structural words in the first switch count as the start of the text, but page-setup words do
// not.
void Reader::bodyWord(const Keyword& k, const Token& t) {
    if (charWord(k, t)) return;
    if (paraWord(k, t)) {
        textBegun_ = true;
        return;
    }
    GroupState& g = top();
    switch (k.act) {
    case Act::ParagraphEnd:
    case Act::PageBreak:
    case Act::Style:
    case Act::RowStart:
    case Act::CellEnd:
    case Act::RowEnd:
        textBegun_ = true;
        break;
    default:
        break;
    }
    switch (k.act) {
    case Act::ParagraphEnd:
        endParagraph();
        break;
    // Buffered text is flushed before the style replaces chr and para, so it keeps the old
    // formatting; plainState is the base the style is laid on.
    case Act::Style:
        flush();
        styles_.apply(t.param, g.chr, g.para, plainState());
        break;
    case Act::PageBreak:
        // A break at the start of a paragraph is that paragraph's; within one it ends it.
        flush();
        if (builder_.paragraphOpen()) endParagraph();
        top().para.pageBreakBefore = true;
        break;
    case Act::Char:
        appendChar(static_cast<char16_t>(k.value));
        break;
    // The number comes from the reader's running count, so the first mark reads "1". The
    // RtfFootnoteMark property lets footnote() find the mark in the note's own copy. Marks inside
    // an object's result are neither written nor counted.
    case Act::FootnoteMark:
        if (!g.objectResult) {
            flush();
            QTextCharFormat mark = formats_.of(g.chr);
            mark.setProperty(RtfFootnoteMark, true);
            builder_.text(QString::number(++footnotes_), {mark, -1}, g.para);
        }
        break;
    case Act::PaperWidth:
        // Width and height are clamped to 0 through 126720 twips, and margins to 0 through 31680.
        pageSetup_.paperWidth = std::clamp(t.param, 0, 31680 * 4);
        break;
    case Act::PaperHeight:
        pageSetup_.paperHeight = std::clamp(t.param, 0, 31680 * 4);
        break;
    case Act::Margin: {
        // k.value picks the margin in the order left, right, top, bottom. An out-of-range value is
        // clamped, so it writes left or bottom.
        std::optional<int>* margins[] = {&pageSetup_.marginLeft, &pageSetup_.marginRight,
                                         &pageSetup_.marginTop, &pageSetup_.marginBottom};
        *margins[std::clamp(k.value, 0, 3)] = std::clamp(t.param, 0, 31680);
        break;
    }
    case Act::Landscape:
        pageSetup_.landscape = true;
        break;
    case Act::PageWord:
        // Each word is stored as RTF text: a word "w" with parameter 5 appends "\w5". The size
        // check comes before appending, so the last word may take the store past 256 bytes.
        if (pageWords_.size() < 256) {
            pageWords_ += '\\' + QByteArray(t.word.data(), static_cast<qsizetype>(t.word.size()));
            if (t.hasParam) pageWords_ += QByteArray::number(t.param);
        }
        break;
    case Act::DocumentCodePage:
        // The keyword's own value wins, then a positive parameter, and otherwise 1252. So a word
        // with value 0 and parameter 0 gives 1252.
        fonts_.documentCodePage = k.value ? k.value : t.hasParam && t.param > 0 ? t.param : 1252;
        break;
    case Act::DefaultFont:
        // This sets both the default that \plain returns to and the current group's font.
        fonts_.defaultFont = t.param;
        g.chr.font = t.param;
        break;
    case Act::RowStart:
        rows_.row.clear();
        // The definition counts as "ahead" only when no cell of this row has ended yet.
        rowDeclaredAhead_ = rowCells_ == 0;
        break;
    case Act::CellRight:
        rows_.row.cell(t.param);
        break;
    case Act::CellMerge:
        // Merge bits collect in pending, where RowCells keeps them.
        rows_.row.pending |= static_cast<unsigned>(k.value);
        break;
    case Act::CellEnd:
        flush();
        // A row whose definition came before its cells has as many as it declares. (Some
        // producers define a row after its first cells, nested rows always after theirs.)
        if (k.value) {
            // A nonzero value marks a nested cell, which is given a depth of at least 2. An outer
            // cell is counted and passes the declared cell count only when the row was declared
            // ahead, and 0 otherwise.
            builder_.endCell(std::max(2, g.para.tableDepth()), g.para, listFor(g.para));
        } else {
            ++rowCells_;
            builder_.endCell(1, g.para, listFor(g.para),
                             rowDeclaredAhead_ ? static_cast<int>(rows_.row.rights.size()) : 0);
        }
        break;
    case Act::RowEnd:
        // Only value 0, the outer row, is handled here; nested rows end in nestTableWord. The
        // per-row counters reset for the next row.
        if (k.value == 0) {
            flush();
            builder_.endRow(1, rows_.row);
            rowCells_ = 0;
            rowDeclaredAhead_ = false;
        }
        break;
    case Act::ObjectWidth:
    case Act::ObjectHeight:
        objectWord(k, t);
        break;
    default:
        break;
    }
}

// Returns false for words that are not character words, so the caller can try others.
bool Reader::charWord(const Keyword& k, const Token& t) {
    CharState& c = top().chr;
    const CharState before = c;
    switch (k.act) {
    case Act::Plain: {
        // A hyperlink set by a field result survives \plain, so the reset does not unlink the rest
        // of the result.
        const QString href = c.href;
        c = plainState();
        c.href = href;
        break;
    }
    case Act::Bold:
        c.bold = toggle(t);
        break;
    case Act::Italic:
        c.italic = toggle(t);
        break;
    case Act::Underline:
        // k.value is the underline style; a zero parameter gives 0, meaning no underline.
        c.underline = toggle(t) ? k.value : 0;
        break;
    case Act::NoUnderline:
        c.underline = 0;
        break;
    case Act::Strike:
        c.strike = toggle(t);
        break;
    case Act::Raise:
        c.vertical = toggle(t) ? static_cast<Vertical>(k.value) : Vertical::Normal;
        break;
    case Act::Shift:
        // Unlike Raise, this depends on the parameter's sign: no parameter or a positive one gives
        // k.value's position, while 0 or -6 gives Normal.
        c.vertical = t.param > 0 || !t.hasParam ? static_cast<Vertical>(k.value) : Vertical::Normal;
        break;
    case Act::NoRaise:
        c.vertical = Vertical::Normal;
        break;
    case Act::Foreground:
        c.foreground = t.param;
        break;
    case Act::Background:
        c.background = t.param;
        break;
    case Act::Font:
        c.font = t.param;
        break;
    case Act::FontSize:
        // A missing or non-positive size is ignored, and sizes are capped at 3276 half points.
        if (t.hasParam && t.param > 0) c.halfPoints = std::min(t.param, 3276);
        break;
    case Act::Caps:
        c.caps = toggle(t);
        break;
    case Act::SmallCaps:
        c.smallCaps = toggle(t);
        break;
    case Act::Hidden:
        c.hidden = toggle(t);
        break;
    default:
        return false;
    }
    // The state is put back for the flush because flush reads top().chr. Restoring it, flushing,
    // then setting the new state gives the buffer its old formatting.
    if (!(before == c)) {
        // Text read so far keeps the properties it was read with.
        CharState now = c;
        c = before;
        flush();
        top().chr = now;
    }
    return true;
}

bool Reader::paraWord(const Keyword& k, const Token& t) {
    ParaState& p = top().para;
    // Every parameter is clamped to ±31680, and a missing one reads as 0.
    const int v = t.hasParam ? std::clamp(t.param, -31680, 31680) : 0;
    switch (k.act) {
    case Act::Pard: {
        // Every paragraph property is reset except a pending page break, so "\page\pard" still
        // breaks before the next paragraph.
        const bool pageBreak = p.pageBreakBefore; // from a \page just before
        p = ParaState{};
        p.pageBreakBefore = pageBreak;
        break;
    }
    case Act::Align:
        p.alignment = k.value;
        break;
    case Act::LeftIndent:
        p.leftTwips = v;
        break;
    case Act::RightIndent:
        p.rightTwips = v;
        break;
    case Act::FirstIndent:
        p.firstTwips = v;
        break;
    case Act::SpaceBefore:
        // Negative spacing becomes 0.
        p.spaceBefore = std::max(v, 0);
        break;
    case Act::SpaceAfter:
        p.spaceAfter = std::max(v, 0);
        break;
    case Act::LineSpacing:
        p.lineSpacing = v;
        break;
    case Act::LineMultiple:
        p.lineMultiple = toggle(t);
        break;
    case Act::TabKind:
        p.pendingTabKind = k.value;
        break;
    case Act::TabStop:
        // At most 64 stops are kept, and positions of 0 or less are ignored. The pending kind is
        // cleared either way, so it never carries over to a later stop.
        if (p.tabs.size() < 64 && v > 0) p.tabs.append(TabStop{v, p.pendingTabKind});
        p.pendingTabKind = 0;
        break;
    case Act::InTable:
        p.inTable = true;
        break;
    case Act::Nesting:
        // Depths beyond kMaxTableNesting are clamped, so deeper cells go into the deepest table
        // kept.
        p.nesting = std::clamp(t.param, 0, kMaxTableNesting);
        break;
    case Act::ListOverride:
        p.listOverride = std::max(t.param, 0);
        break;
    case Act::ListLevel:
        p.listLevel = std::clamp(t.param, 0, 8);
        break;
    case Act::PageBreakBefore:
        p.pageBreakBefore = toggle(t);
        break;
    case Act::OutlineLevel:
        // Any level outside 0 to 8 becomes -1, meaning no heading.
        p.outlineLevel = t.param >= 0 && t.param <= 8 ? t.param : -1;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace nib::rtf
