/*
 * Writes a QTextDocument as RTF in two passes. run first walks the document with collect,
 * gathering fonts, colours, lists and outline levels; fonts and colours kept from the file it was
 * read from are entered first. writeHeader then writes those tables, and writeFrame walks the
 * document again for paragraphs, tables, runs, hidden runs and kept groups. Character formatting
 * goes out as changes from props_, the state the output is in. Each path that opens or closes a
 * group sets props_ back to what the output holds after it.
 */
#include "richedit/rtf/RtfWriter.h"

#include "richedit/CharFormat.h"
#include "richedit/PageSetup.h"
#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"
#include "richedit/rtf/RtfFields.h"
#include "richedit/rtf/RtfKeptGroups.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace nib {

QByteArray writeRtf(const QTextDocument& doc) {
    const std::string rtf = rtf::Writer(doc).run();
    return QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size()));
}

} // namespace nib

namespace nib::rtf {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// A column without a fixed width is 2000 twips wide.
constexpr int kDefaultColumnTwips = 2000;

int twips(double layout) {
    return layoutToTwips(layout);
}

// The outline level of a paragraph: the one read, else its heading's; -1 for body text.
int outlineLevelOf(const QTextBlockFormat& f) {
    // A level stored from the read file wins, clamped to -1 to 8; otherwise heading 1 to 9 gives
    // level 0 to 8.
    if (f.hasProperty(RtfOutlineLevel)) return std::clamp(f.intProperty(RtfOutlineLevel), -1, 8);
    return f.headingLevel() >= 1 && f.headingLevel() <= 9 ? f.headingLevel() - 1 : -1;
}

int halfPointsOf(const QTextCharFormat& f, int fallback) {
    if (!f.hasProperty(QTextFormat::FontPointSize)) return fallback;
    // Rounded to half points, at least 1: 10.5 pt gives 21.
    return std::max(1, static_cast<int>(std::lround(f.fontPointSize() * 2.0)));
}

// Whether a block only stands where the document model needs one before a table.
bool placeholderBeforeTable(QTextFrame::iterator it) {
    const QTextBlock block = it.currentBlock();
    // Only an empty block (length 1, just its separator) outside a list counts, and only when the
    // next element is a table.
    if (!block.isValid() || block.length() > 1 || block.textList()) return false;
    ++it;
    return !it.atEnd() && qobject_cast<QTextTable*>(it.currentFrame()) != nullptr;
}

} // namespace

Writer::Writer(const QTextDocument& doc) : doc_(doc) {
    const QFont font = doc.defaultFont();
    defaultFamily_ = font.family();
    // A default font with no point size counts as 10 pt, so defaultHalfPoints_ is 20.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    defaultHalfPoints_ = std::max(1, static_cast<int>(std::lround(points * 2.0)));
}

int Writer::fontNumber(const QString& family) {
    // When text without a font exists, fontBase_ is 1 and no font gets number 0.
    return fontIndex(family) + fontBase_;
}

void Writer::word(std::string_view w) {
    out_.push_back('\\');
    out_.append(w);
}

void Writer::word(std::string_view w, long long value) {
    out_.push_back('\\');
    out_.append(w);
    out_.append(std::to_string(value));
}

int Writer::fontIndex(const QString& family) {
    const auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd()) return it.value();
    // Fonts are numbered in the order first seen; a family seen again keeps its first number.
    const int index = static_cast<int>(fonts_.size());
    fonts_.push_back(family);
    fontIndex_.insert(family, index);
    return index;
}

int Writer::colorIndex(const QBrush& brush) {
    // No brush is the automatic colour, 0.
    if (brush.style() == Qt::NoBrush) return 0;
    // Colours are keyed by their RGB value alone.
    const QRgb rgb = brush.color().rgb();
    const auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd()) return it.value();
    colors_.push_back(rgb);
    const int index = static_cast<int>(colors_.size()); // 0 is the automatic colour
    colorIndex_.insert(rgb, index);
    return index;
}

void Writer::collectFormat(const QTextCharFormat& f) {
    // Only the first family is written, so only it is entered.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        fontIndex(families.first());
    else if (!f.isImageFormat())
        familyless_ = true;
    if (f.hasProperty(QTextFormat::ForegroundBrush)) colorIndex(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush)) colorIndex(f.background());
    collectHidden(f.property(RtfHiddenBefore));
    collectHidden(f.property(RtfHiddenAfter));
}

void Writer::collectHidden(const QVariant& runs) {
    const QVariantList list = runs.toList();
    // Hidden runs alternate an entry and its format, so the formats sit at odd places.
    for (qsizetype i = 1; i < list.size(); i += 2)
        collectFormat(list[i].value<QTextFormat>().toCharFormat());
}

void Writer::collect(const QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            collect(child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Each list is collected once.
        if (const QTextList* list = block.textList(); list && !listIndex_.contains(list))
            collectList(list);
        if (const int level = outlineLevelOf(block.blockFormat()); level >= 0)
            outlineLevels_[static_cast<std::size_t>(level)] = true;
        // Thousands of runs share a few formats: each is looked at once.
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            // collectedFormats_ is indexed by the document's format index and grows as needed.
            const auto index = static_cast<std::size_t>(f.fragment().charFormatIndex());
            if (index >= collectedFormats_.size()) collectedFormats_.resize(index + 1);
            if (collectedFormats_[index]) continue;
            collectedFormats_[index] = true;
            collectFormat(f.fragment().charFormat());
        }
        // Hidden runs after the paragraph's last character hang on the block format.
        collectHidden(block.blockFormat().property(RtfHiddenAtEnd));
    }
}

std::string Writer::run() {
    const QTextFrameFormat root = doc_.rootFrame()->frameFormat();
    keptFonts_ = root.property(RtfKeptFonts).toStringList();
    keptColors_ = root.property(RtfKeptColors).toList();
    // Kept fonts and colours are entered before the document's own, so kept groups can be
    // renumbered onto them in writeKept.
    for (const QString& family : std::as_const(keptFonts_))
        fontIndex(family.isEmpty() ? defaultFamily_ : family);
    for (const QVariant& color : std::as_const(keptColors_))
        colorIndex(QBrush(color.value<QColor>()));
    // collect must run before writeHeader: the tables and familyless_ it fills are what the header
    // writes.
    collect(doc_.rootFrame());
    // Text without a font is written without one, so that other readers show it in their
    // default font as they show the file it came from: no font is the default then.
    fontBase_ = familyless_ ? 1 : 0;
    // A guess at size: two bytes per character plus room for the header.
    out_.reserve(static_cast<std::size_t>(doc_.characterCount()) * 2 + 1024);
    writeHeader();
    writeFrame(doc_.rootFrame(), 0);
    out_.append("}\n");
    return std::move(out_);
}

void Writer::writeHeader() {
    out_.append(familyless_ ? "{\\rtf1\\ansi\\ansicpg1252\\nouicompat{\\fonttbl"
                            : "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl");
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        out_.append("{");
        // Table entries carry fontBase_, so with familyless_ the first family is \f1.
        word("f", static_cast<long long>(i) + fontBase_);
        out_.append("\\fnil\\fcharset0 ");
        writeText(fonts_[i]);
        out_.append(";}");
    }
    // The colour table's first entry is empty: the automatic colour, number 0.
    out_.append("}\n{\\colortbl ;");
    for (QRgb c : colors_) {
        word("red", qRed(c));
        word("green", qGreen(c));
        word("blue", qBlue(c));
        out_.push_back(';');
    }
    out_.append("}\n");
    // Headings name their level by a style as well, for readers that go by styles.
    if (std::find(outlineLevels_.begin(), outlineLevels_.end(), true) != outlineLevels_.end()) {
        out_.append("{\\stylesheet{\\s0 Normal;}");
        for (int level = 0; level < 9; ++level) {
            if (!outlineLevels_[static_cast<std::size_t>(level)]) continue;
            out_.append("{");
            word("s", level + 1);
            word("outlinelevel", level);
            out_.append("\\sbasedon0\\snext0 heading " + std::to_string(level + 1) + ";}");
        }
        out_.append("}\n");
    }
    writeListTables();
    const QString title = doc_.metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty()) {
        out_.append("{\\info{\\title ");
        writeText(title);
        out_.append("}}\n");
    }
    out_.append("{\\*\\generator Nib;}");
    const DocumentPageSetup page = documentPageSetup(doc_);
    // Only the page sizes that are set are written.
    const std::pair<const std::optional<int>*, std::string_view> sizes[] = {
        {&page.paperWidth, "paperw"}, {&page.paperHeight, "paperh"}, {&page.marginLeft, "margl"},
        {&page.marginRight, "margr"}, {&page.marginTop, "margt"},    {&page.marginBottom, "margb"}};
    for (const auto& [value, name] : sizes)
        if (*value) word(name, **value);
    if (page.landscape) word("landscape");
    const QTextFrameFormat root = doc_.rootFrame()->frameFormat();
    const QByteArray pageWords = root.property(RtfPageWords).toByteArray();
    // Page words kept from the read file go out as they came.
    out_.append(pageWords.constData(), static_cast<std::size_t>(pageWords.size()));
    out_.append("\\viewkind4\\uc1\n");
    // Headers, footers and other groups that stood before the text.
    for (const QVariant& group : root.property(RtfDocumentGroups).toList()) {
        writeKept(group.toByteArray());
        out_.push_back('\n');
    }
}

void Writer::writeFrame(const QTextFrame* frame, int depth) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            // A table raises depth by one; other frames write their blocks at the same depth.
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                writeTable(table, depth + 1);
            else
                writeFrame(child, depth);
            continue;
        }
        // An empty block that only stands before a table would add an empty paragraph, so it is
        // left out.
        if (placeholderBeforeTable(it)) continue;
        writeBlock(it.currentBlock(), depth, "par");
    }
}

void Writer::writeTable(const QTextTable* table, int depth) {
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    std::vector<int> right;
    long long x = 0;
    for (int c = 0; c < table->columns(); ++c) {
        const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
        // Right edges add up, each width at least 1 and the sum capped at INT_MAX. A fixed
        // 1440-twip column followed by one without a width gives cellx1440 and cellx3440.
        x += fixed ? std::max(twips(widths[c].rawValue()), 1) : kDefaultColumnTwips;
        right.push_back(static_cast<int>(std::min<long long>(x, INT_MAX)));
    }
    // Every cell of the grid is written; merged cells say which merge they belong to, the
    // first cell of a merge holding its content.
    const auto rowProps = [&](int r) {
        out_.append("\\trowd\\trgaph108\\trleft0");
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // \clmgf marks the first cell of a horizontal merge and \clmrg the rest; \clvmgf and
            // \clvmrg do the same downwards.
            if (cell.columnSpan() > 1) out_.append(cell.column() == c ? "\\clmgf" : "\\clmrg");
            if (cell.rowSpan() > 1) out_.append(cell.row() == r ? "\\clvmgf" : "\\clvmrg");
            out_.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                        "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
            word("cellx", right[static_cast<std::size_t>(c)]);
        }
    };
    // Nested tables end cells with \nestcell and give their row properties after the cells, in
    // \nesttableprops. Only a top table, at depth 1, writes them before.
    const std::string_view cellEnd = depth > 1 ? "nestcell" : "cell";
    for (int r = 0; r < table->rows(); ++r) {
        if (depth == 1) {
            rowProps(r);
            out_.push_back('\n');
        }
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                // Covered by a merge: an empty cell.
                out_.append("\\pard\\intbl");
                if (depth > 1) word("itap", depth);
                word(cellEnd);
                out_.push_back('\n');
                continue;
            }
            // Every element of the cell; its last paragraph ends the cell.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame* child = it.currentFrame()) {
                    if (const auto* nested = qobject_cast<const QTextTable*>(child))
                        writeTable(nested, depth + 1);
                    else
                        writeFrame(child, depth);
                    continue;
                }
                if (placeholderBeforeTable(it)) continue;
                auto next = it;
                ++next;
                // The cell's last paragraph ends with the cell word instead of \par.
                writeBlock(it.currentBlock(), depth, next.atEnd() ? cellEnd : "par");
            }
        }
        if (depth == 1) {
            out_.append("\\row\n");
        } else {
            out_.append("{\\*\\nesttableprops");
            rowProps(r);
            // The \par inside \nonesttables is meant for readers without nested tables.
            out_.append("\\nestrow}{\\nonesttables\\par}\n");
        }
    }
}

void Writer::writeParagraphProps(const QTextBlock& block, int depth) {
    const QTextBlockFormat f = block.blockFormat();
    out_.append("\\pard");
    // A heading takes style s(level+1), matching the style sheet. \plain resets the character
    // state, so props_ is reset to match and the runs write all their formatting again.
    if (const int level = outlineLevelOf(f); level >= 0) {
        word("s", level + 1);
        word("outlinelevel", level);
        // A style may bring character formatting; the runs say all of theirs after it.
        out_.append("\\plain");
        props_ = Props{};
    }
    // Paragraphs in a table carry \intbl, and below the top table also \itap with their depth.
    if (depth > 0) {
        out_.append("\\intbl");
        if (depth > 1) word("itap", depth);
    }
    const Qt::Alignment a = f.alignment();
    // Left alignment writes nothing, since \pard already gives it.
    if (a & Qt::AlignJustify)
        out_.append("\\qj");
    else if (a & Qt::AlignHCenter)
        out_.append("\\qc");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        out_.append("\\qr");
    const QTextList* list = block.textList();
    if (list) {
        // List paragraphs take their first-line and left indents from writeListIndents rather than
        // the block margins.
        writeListIndents(block, list);
    } else {
        // Zero indents and margins write nothing, as \pard has reset them.
        if (const int fi = twips(f.textIndent())) word("fi", fi);
        if (const int li = twips(f.leftMargin())) word("li", li);
    }
    if (const int ri = twips(f.rightMargin())) word("ri", ri);
    if (const int sb = twips(f.topMargin())) word("sb", sb);
    if (const int sa = twips(f.bottomMargin())) word("sa", sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional height is in percent, and \sl with \slmult1 counts 240 per single line: 150
        // % gives \sl360. 100 % is single spacing and writes nothing.
        if (f.lineHeight() > 0 && std::lround(f.lineHeight()) != 100) {
            word("sl", std::lround(f.lineHeight() * 240.0 / 100.0));
            out_.append("\\slmult1");
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        word("sl", twips(f.lineHeight()));
        out_.append("\\slmult0");
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means exactly that height; the positive one above means at least that
        // height.
        word("sl", -twips(f.lineHeight()));
        out_.append("\\slmult0");
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        // Left tabs have no kind word, only \tx.
        if (tab.type == QTextOption::CenterTab)
            out_.append("\\tqc");
        else if (tab.type == QTextOption::RightTab)
            out_.append("\\tqr");
        else if (tab.type == QTextOption::DelimiterTab)
            out_.append("\\tqdec");
        word("tx", twips(tab.position));
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out_.append("\\pagebb");
    if (list) {
        // A list paragraph goes on to its marker here, with no space added after the paragraph
        // words.
        writeListMarker(block, list);
        return;
    }
    // The space ends the last control word, so the text after it isn't read as part of it.
    out_.push_back(' ');
}

void Writer::writeBlock(const QTextBlock& block, int depth, std::string_view ending) {
    writeParagraphProps(block, depth);
    writeRuns(block);
    writeHidden(block.blockFormat().property(RtfHiddenAtEnd));
    // Some readers take the paragraph end into a raised run that is still open.
    if (props_.vertical != 0) {
        out_.append("\\nosupersub");
        props_.vertical = 0;
    }
    // The ending is \par, \cell or \nestcell, as the caller chose.
    word(ending);
    out_.push_back('\n');
}

const Writer::Props& Writer::propsOfFormat(int formatIndex, const QTextCharFormat& f) {
    const auto index = static_cast<std::size_t>(formatIndex);
    // Props are cached per document format index, so propsOf runs once for each format used.
    if (index >= formatProps_.size()) formatProps_.resize(index + 1);
    if (!formatProps_[index]) formatProps_[index] = propsOf(f);
    return *formatProps_[index];
}

Writer::Props Writer::propsOf(const QTextCharFormat& f) {
    Props p;
    const QStringList families = f.fontFamilies().toStringList();
    // A font of -1 means no font; writeProps then writes \plain rather than a font number.
    p.font = families.isEmpty() ? -1 : fontNumber(families.first());
    p.halfPoints = halfPointsOf(f, defaultHalfPoints_);
    // Bold only from an explicit weight of DemiBold or more.
    p.bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
    p.italic = f.fontItalic();
    p.underline = f.underlineStyle();
    p.strike = f.fontStrikeOut();
    p.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                            : 0;
    p.foreground = f.hasProperty(QTextFormat::ForegroundBrush) ? colorIndex(f.foreground()) : 0;
    p.background = f.hasProperty(QTextFormat::BackgroundBrush) ? colorIndex(f.background()) : 0;
    p.caps = f.hasProperty(QTextFormat::FontCapitalization) ? f.fontCapitalization() : 0;
    return p;
}

void Writer::writeProps(const Props& p) {
    if (p == props_) return;
    Props o = props_;
    // RTF has no word that unsets a font; only \plain does it. After \plain the state counts as
    // reset with a size of \fs24, and each property of p that differs from that is written again.
    if (p.font < 0 && o.font >= 0) {
        // Only \plain takes a font away; what it resets is written again below.
        out_.append("\\plain");
        o = Props{};
        o.halfPoints = 24;
    }
    // Each word is written only where p differs from what the output already holds.
    if (p.font != o.font) word("f", p.font);
    if (p.halfPoints != o.halfPoints) word("fs", p.halfPoints);
    if (p.bold != o.bold) out_.append(p.bold ? "\\b" : "\\b0");
    if (p.italic != o.italic) out_.append(p.italic ? "\\i" : "\\i0");
    if (p.underline != o.underline) {
        switch (p.underline) {
        case QTextCharFormat::NoUnderline:
            out_.append("\\ulnone");
            break;
        case QTextCharFormat::DashUnderline:
            out_.append("\\uldash");
            break;
        case QTextCharFormat::DotLine:
            out_.append("\\uld");
            break;
        case QTextCharFormat::DashDotLine:
            out_.append("\\uldashd");
            break;
        case QTextCharFormat::DashDotDotLine:
            out_.append("\\uldashdd");
            break;
        case QTextCharFormat::WaveUnderline:
            out_.append("\\ulwave");
            break;
        default:
            out_.append("\\ul");
            break;
        }
    }
    if (p.strike != o.strike) out_.append(p.strike ? "\\strike" : "\\strike0");
    if (p.vertical != o.vertical)
        out_.append(p.vertical == 1 ? "\\super" : p.vertical == 2 ? "\\sub" : "\\nosupersub");
    if (p.foreground != o.foreground) word("cf", p.foreground);
    if (p.background != o.background) word("highlight", p.background);
    if (p.caps != o.caps)
        out_.append(p.caps == QFont::AllUppercase ? "\\caps"
                    : p.caps == QFont::SmallCaps  ? "\\scaps"
                                                  : "\\caps0\\scaps0");
    // The space ends the last word, so following text isn't read as its parameter.
    out_.push_back(' ');
    props_ = p;
}

void Writer::writeRuns(const QTextBlock& block) {
    QString openLink;
    Props beforeLink;
    // Closing a link closes its fldrslt group, the group inside it and the field group. Formatting
    // set inside ends with them, so props_ goes back to the state saved before the link.
    const auto closeLink = [&] {
        if (openLink.isEmpty()) return;
        out_.append("}}}");
        props_ = beforeLink;
        openLink.clear();
    };
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    // Editing can split the carrier of hidden runs into fragments that all hold them:
    // they are written once, before the first or after the last of those.
    const auto hiddenOf = [&](std::size_t i, int property) {
        return i < fragments.size() ? fragments[i].charFormat().property(property) : QVariant();
    };
    // A printed marker was written with the paragraph's list properties.
    const bool printedMarker = listShowsPrintedMarkers(block.textList());
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const QTextFragment& fragment = fragments[i];
        const QTextCharFormat f = fragment.charFormat();
        const QVariant before = f.property(RtfHiddenBefore);
        // Three fragments holding the same hidden list write it before the first and after the
        // third only.
        if (i == 0 || before != hiddenOf(i - 1, RtfHiddenBefore)) writeHidden(before);
        const QVariant after = f.property(RtfHiddenAfter);
        const bool writeAfter = after != hiddenOf(i + 1, RtfHiddenAfter);
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        // A change of link closes the open one first; consecutive fragments with the same href
        // stay in one field.
        if (href != openLink) {
            closeLink();
            if (!href.isEmpty()) {
                beforeLink = props_;
                out_.append("{\\field{\\*\\fldinst{");
                writeText(hyperlinkInstruction(href));
                out_.append("}}{\\fldrslt{");
                openLink = href;
            }
        }
        if (f.isImageFormat()) {
            // A fragment holds one object character per image, and each is written.
            for (int n = 0; n < fragment.length(); ++n)
                writeImage(f.toImageFormat());
        } else if (!printedMarker || !f.boolProperty(RtfPrintedMarker)) {
            writeProps(propsOfFormat(fragment.charFormatIndex(), f));
            // A footnote's automatic number is written as the word that numbers it.
            if (f.hasProperty(RtfFootnoteGroup) && f.boolProperty(RtfFootnoteMark))
                out_.append("\\chftn ");
            else
                writeText(fragment.text());
        }
        // A footnote's kept group follows its mark or text.
        if (f.hasProperty(RtfFootnoteGroup)) writeKept(f.property(RtfFootnoteGroup).toByteArray());
        if (writeAfter) writeHidden(after);
    }
    closeLink();
}

void Writer::writeHidden(const QVariant& runs) {
    const QVariantList list = runs.toList();
    // The list alternates a text or kept group with its format, so fewer than two entries leave
    // nothing to write.
    if (list.size() < 2) return;
    const Props outside = props_;
    bool open = false;
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        if (list[i].typeId() == QMetaType::QByteArray) {
            // A group kept as it came.
            if (open) out_.push_back('}');
            open = false;
            props_ = outside;
            writeKept(list[i].toByteArray());
            continue;
        }
        // Consecutive hidden text runs share one {\v ...} group.
        if (!open) out_.append("{\\v ");
        open = true;
        writeProps(propsOf(list[i + 1].value<QTextFormat>().toCharFormat()));
        writeText(list[i].toString());
    }
    if (open) out_.push_back('}');
    // Leaving the groups restores what was outside them.
    props_ = outside;
}

void Writer::writeKept(const QByteArray& group) {
    if (group.isEmpty()) return;
    // Font and colour numbers in a kept group refer to the read file's tables, and are mapped to
    // this output's numbers. An unknown font number gives an empty family, which means the default
    // font; an unknown colour gives 0, automatic.
    const QByteArray renumbered = renumberGroup(group, [this](TableKind table, int number) {
        if (table == TableKind::Font) {
            const QString family = keptFonts_.value(number);
            return fontNumber(family.isEmpty() ? defaultFamily_ : family);
        }
        if (number < 1 || number > keptColors_.size()) return 0;
        // Kept colour n sits at keptColors_[n-1], since colour 0 is automatic.
        return colorIndex(QBrush(keptColors_[number - 1].value<QColor>()));
    });
    out_.append(renumbered.constData(), static_cast<std::size_t>(renumbered.size()));
}

void Writer::writeText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\\':
            out_.append("\\\\");
            continue;
        case u'{':
            out_.append("\\{");
            continue;
        case u'}':
            out_.append("\\}");
            continue;
        case u'\t':
            out_.append("\\tab ");
            continue;
        case 0x2028:
            out_.append("\\line ");
            continue;
        case 0x00A0:
            out_.append("\\~");
            continue;
        case 0x00AD:
            out_.append("\\-");
            continue;
        case 0x2011:
            out_.append("\\_");
            continue;
        case 0xFFFC:
            continue; // an object without its format: nothing to write
        default:
            break;
        }
        // Printable ASCII goes as it is.
        if (c >= 0x20 && c < 0x80) {
            out_.push_back(static_cast<char>(c));
            continue;
        }
        // Other control characters are dropped.
        if (c < 0x20) continue;
        const int byte = windows1252Byte(c);
        // A character that windows1252Byte maps to a byte goes as \'hh in the header's code page:
        // byte 233 gives \'e9.
        if (byte >= 0) {
            out_.append("\\'");
            out_.push_back(kHex[byte >> 4]);
            out_.push_back(kHex[byte & 15]);
        } else {
            word("u", static_cast<short>(c));
            out_.push_back('?');
        }
    }
}

void Writer::writeImage(const QTextImageFormat& f) {
    // An object kept from the read file is written back as it came, in place of the picture.
    const QByteArray object = f.property(RtfObjectGroup).toByteArray();
    if (!object.isEmpty()) {
        out_.append(object.constData(), static_cast<std::size_t>(object.size()));
        return;
    }
    QByteArray bytes = f.property(RtfPictureBytes).toByteArray();
    QByteArray kind = f.property(RtfPictureKind).toByteArray();
    int picw = f.property(RtfPictureWidth).toInt();
    int pich = f.property(RtfPictureHeight).toInt();
    // Without kept picture bytes and kind, the image resource is saved as PNG, and picw and pich
    // become its pixel size.
    if (bytes.isEmpty() || kind.isEmpty()) {
        const QVariant resource = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
        const QImage image = resource.value<QImage>();
        // An image that can't be found writes nothing.
        if (image.isNull()) return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = "\\pngblip";
        picw = image.width();
        pich = image.height();
    }
    // Without a set size, each picw or pich unit counts 15 twips: 100 gives about 1500.
    const int goalW = twips(f.width() > 0 ? f.width() : twipsToLayout(15) * picw);
    const int goalH = twips(f.height() > 0 ? f.height() : twipsToLayout(15) * pich);
    out_.append("{\\pict");
    out_.append(kind.constData(), static_cast<std::size_t>(kind.size()));
    word("picw", picw);
    word("pich", pich);
    word("picwgoal", goalW);
    word("pichgoal", goalH);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The bytes go as hex, with a line break before every 64 bytes (128 digits).
        if (i % 64 == 0) out_.push_back('\n');
        const auto b = static_cast<unsigned char>(bytes[i]);
        out_.push_back(kHex[b >> 4]);
        out_.push_back(kHex[b & 15]);
    }
    out_.append("}");
}

} // namespace nib::rtf
