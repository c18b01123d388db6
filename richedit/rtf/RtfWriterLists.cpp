// The writer's lists: the list and override tables, and each list paragraph's indents
// and printed marker.
#include "richedit/rtf/RtfWriter.h"

#include "richedit/CharFormat.h"
#include "richedit/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextList>

#include <algorithm>

namespace nib::rtf {

namespace {

// Default list step in twips: level n is indented 360 × (n + 1) with its first line pulled back
// 360, so level 2 has its left edge at 1080.
constexpr int kListIndentTwips = 360;

// Maps the model's list styles to \levelnfc numbers; all three bullet shapes share 23, and any
// other style falls to 0.
int nfcOf(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return 23;
    default:
        return 0;
    }
}

// A number kept from the source RTF wins over one derived from the style, so a list read from RTF
// keeps its numbering kind even if Qt has no style for it.
int nfcOf(const QTextListFormat& f) {
    return f.hasProperty(RtfLevelNfc) ? f.intProperty(RtfLevelNfc) : nfcOf(f.style());
}

// Both 23, the bullet shapes' number, and 255 count as bullets, so either value takes the glyph
// path in the marker and the level text.
bool isBullet(const QTextListFormat& f) {
    const int nfc = nfcOf(f);
    return nfc == 23 || nfc == 255;
}

// A level read from RTF is clamped to 0..8; otherwise Qt's indent, clamped to 1..9, gives the
// level: indent 0 or 1 gives 0, indent 12 gives 8.
int levelOf(const QTextListFormat& f) {
    return f.hasProperty(RtfListLevel) ? std::clamp(f.intProperty(RtfListLevel), 0, 8)
                                       : std::clamp(f.indent(), 1, 9) - 1;
}

// The level text of a list made in the editor: its bullet, or its number and a dot.
QString defaultLevelText(const QTextListFormat& f, int level) {
    // The first character holds the length and characters below 9 stand for level numbers, so
    // level 2 gives {2, 2, '.'}: a length of 2, then "number of level 2", then a dot.
    if (!isBullet(f)) return QString(QChar(2)) + QChar(level) + QChar(u'.');
    const char16_t glyph = f.style() == QTextListFormat::ListCircle   ? 0x25E6
                           : f.style() == QTextListFormat::ListSquare ? 0x25AA
                                                                      : 0x2022;
    return QString(QChar(1)) + QChar(glyph);
}

// An empty kept text, as for a list made in the editor, falls back to the default.
QString levelText(const QTextListFormat& f, int level) {
    const QString text = f.property(RtfLevelText).toString();
    return text.isEmpty() ? defaultLevelText(f, level) : text;
}

} // namespace

// Lists that a reader tagged with the same RtfListGroup share one RTF list; a list without the tag
// always gets a group of its own.
void Writer::collectList(const QTextList* list) {
    const QTextListFormat f = list->format();
    std::size_t index = listGroups_.size();
    if (f.hasProperty(RtfListGroup)) {
        // index starts as the next free slot, so when the group is new, try_emplace stores that
        // slot and the emplace_back just after makes it valid.
        const auto [it, added] = groupIndex_.try_emplace(f.intProperty(RtfListGroup), index);
        index = it->second;
        if (added) listGroups_.emplace_back();
    } else {
        listGroups_.emplace_back();
    }
    // The first list seen at a level fixes that level's format; later lists at the same level of
    // the group do not replace it.
    listGroups_[index].levels.try_emplace(levelOf(f), f);
    // Stored one higher than the group index, because \ls numbers start at 1; writeListTables
    // writes override i + 1 for group i.
    listIndex_.insert(list, static_cast<int>(index) + 1);
    const QString font = f.property(RtfLevelFont).toString();
    // Only the lookup's side effect is wanted here, so the font is known by the time the level's
    // font number is written.
    if (!font.isEmpty()) fontIndex(font);
}

void Writer::writeListLevel(const QTextListFormat& f, int level) {
    const int nfc = nfcOf(f);
    out_.append("{\\listlevel");
    word("levelnfc", nfc);
    word("levelnfcn", nfc);
    out_.append("\\leveljc0\\levelfollow0");
    word("levelstartat", f.hasProperty(RtfLevelStart) ? f.intProperty(RtfLevelStart) : 1);
    const QString text = levelText(f, level);
    // The length and the placeholders are bytes; the rest is text.
    out_.append("{\\leveltext");
    std::string numbers;
    // Example: {2, 2, '.'} of size 3 writes \'02 for the length, \'02 for the placeholder with
    // \'01 added to numbers, then the dot as text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The length counts the characters written, whatever the source counted.
        const char16_t c = i == 0 ? char16_t(text.size() - 1) : text[i].unicode();
        if (i == 0 || c < 9) {
            const char hex[] = "0123456789abcdef";
            out_.append("\\'");
            out_.push_back(hex[(c >> 4) & 15]);
            out_.push_back(hex[c & 15]);
            if (i > 0) numbers += "\\'" + std::string(1, hex[(i >> 4) & 15]) + hex[i & 15];
        } else {
            writeText(text.mid(i, 1));
        }
    }
    out_.append(";}{\\levelnumbers" + numbers + ";}");
    const QString font = f.property(RtfLevelFont).toString();
    if (!font.isEmpty()) word("f", fontNumber(font));
    // Indents kept from the source are written as they came; a level without them gets the default
    // step from its level number.
    if (f.hasProperty(RtfLevelLeft)) {
        word("fi", f.intProperty(RtfLevelFirst));
        word("li", f.intProperty(RtfLevelLeft));
    } else {
        word("fi", -kListIndentTwips);
        word("li", kListIndentTwips * (level + 1));
    }
    out_.append("}");
}

// Each group has at least one level, since collectList always adds one, so levels.begin() is
// valid.
void Writer::writeListTables() {
    if (listGroups_.empty()) return;
    out_.append("{\\*\\listtable");
    for (std::size_t i = 0; i < listGroups_.size(); ++i) {
        const auto& levels = listGroups_[i].levels;
        // Levels the document does not use are written in the style of its first one.
        QTextListFormat plain;
        plain.setStyle(levels.begin()->second.style());
        out_.append("\n{\\list\\listtemplateid");
        out_.append(std::to_string(i + 1));
        // All nine levels are written for every list.
        for (int level = 0; level < 9; ++level) {
            const auto it = levels.find(level);
            writeListLevel(it == levels.end() ? plain : it->second, level);
        }
        word("listid", static_cast<long long>(i + 1));
        out_.append("}");
    }
    out_.append("}\n{\\*\\listoverridetable");
    // Each override maps \ls i + 1 to \listid i + 1 with no overrides of its own, the numbers
    // listIndex_ holds.
    for (std::size_t i = 0; i < listGroups_.size(); ++i) {
        out_.append("{\\listoverride");
        word("listid", static_cast<long long>(i + 1));
        out_.append("\\listoverridecount0");
        word("ls", static_cast<long long>(i + 1));
        out_.append("}");
    }
    out_.append("}\n");
}

void Writer::writeListIndents(const QTextBlock& block, const QTextList* list) {
    const QTextBlockFormat f = block.blockFormat();
    // Kept list indents are in twips, so the paragraph's own margin and text indent, converted by
    // layoutToTwips, are added on top of them.
    if (f.hasProperty(RtfListLeftIndent)) {
        word("fi", f.intProperty(RtfListFirstIndent) + layoutToTwips(f.textIndent()));
        word("li", f.intProperty(RtfListLeftIndent) + layoutToTwips(f.leftMargin()));
        return;
    }
    const int level = levelOf(list->format());
    word("fi", -kListIndentTwips);
    word("li", kListIndentTwips * (level + 1));
}

void Writer::writeListMarker(const QTextBlock& block, const QTextList* list) {
    const QTextListFormat f = list->format();
    // The number written here matches the override written for the list's group by
    // writeListTables.
    word("ls", listIndex_.value(list));
    word("ilvl", levelOf(f));
    // The printed marker, for readers without list support; ours drops it.
    out_.append("{\\listtext ");
    if (isBullet(f)) {
        const QString font = f.property(RtfLevelFont).toString();
        if (!font.isEmpty()) {
            word("f", fontNumber(font));
            out_.push_back(' ');
        }
        // mid(1) drops the length character and the removal drops placeholders, so only the glyph
        // is left.
        QString glyph = levelText(f, levelOf(f)).mid(1);
        glyph.removeIf([](QChar c) { return c.unicode() < 9; });
        writeText(glyph);
    } else if (listShowsPrintedMarkers(list)) {
        // The marker its producer printed is in the text: it goes here, with its formatting
        // and its own tab, and not with the paragraph's text.
        const Props outside = props_;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Only fragments marked as the printed marker go into \listtext; pictures are skipped
            // even when marked.
            if (!format.boolProperty(RtfPrintedMarker) || format.isImageFormat()) continue;
            writeProps(propsOfFormat(fragment.charFormatIndex(), format));
            writeText(fragment.text());
        }
        props_ = outside; // as the group's end restores it
        out_.append("}");
        // No \tab is added here, because the marker's own text already carries one.
        return;
    } else {
        // Other numbered lists print the marker Qt computes for this item.
        writeText(list->itemText(block));
    }
    out_.append("\\tab}");
}

} // namespace nib::rtf
