#pragma once
// The control words the reader acts on. Each word is named once, in the table of
// RtfKeywords.cpp, with the action it stands for; words that act alike share an action
// and differ by the entry's value (the character a symbol word stands for, an alignment,
// an underline style, a code page...).

#include <cstdint>
#include <string_view>

namespace nib::rtf {

enum class Act : std::uint8_t {
    Unknown,
    // anywhere
    Unicode, // \u
    UnicodeSkip,
    Binary,
    // destinations: the first word of a group, or the word after \*
    OpenFontTable,
    OpenStyleSheet,
    OpenColorTable,
    OpenInfo,
    OpenTitle,
    OpenPicture,
    OpenField,
    OpenFieldInstruction,
    OpenFieldResult,
    OpenListTable,
    OpenList,
    OpenListLevel,
    OpenListOverrideTable,
    OpenListOverride,
    OpenLegacyNumbering, // \pn
    OpenLevelText,       // \leveltext
    OpenObject,
    OpenObjectResult,
    OpenShapePicture,
    OpenNestTableProps,
    OpenMarker, // the printed marker of a list paragraph
    OpenFootnote,
    OpenHeaderFooter,
    OpenKept, // groups without meaning here, written back where they stand
    Skip,     // groups of no use: their content is dropped
    // document
    DocumentCodePage, // value: the code page; 0: the word's parameter
    DefaultFont,
    PaperWidth,
    PaperHeight,
    Margin, // value: 0 left, 1 right, 2 top, 3 bottom
    Landscape,
    PageWord, // other words of the page set-up, kept as they came
    // text
    Char, // value: the character
    ParagraphEnd,
    PageBreak,
    FootnoteMark, // \chftn
    // character properties
    Plain,
    Bold,
    Italic,
    Underline, // value: the QTextCharFormat::UnderlineStyle
    NoUnderline,
    Strike,
    Raise, // value: Vertical; \super \sub
    Shift, // value: Vertical; \up \dn
    NoRaise,
    Foreground,
    Background,
    Font,
    FontSize,
    Caps,
    SmallCaps,
    Hidden,
    // paragraph properties
    Pard,
    Style, // \s
    OutlineLevel,
    Align, // value: 0 left, 1 centre, 2 right, 3 justify
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabKind, // value: 1 centre, 2 right, 3 decimal
    TabStop,
    InTable,
    Nesting,
    ListOverride,
    ListLevel,
    PageBreakBefore,
    // tables
    RowStart,
    CellRight,
    CellMerge, // value: the RowCells::Merge flag
    CellEnd,   // value: 0 \cell, 1 \nestcell
    RowEnd,    // value: 0 \row, 1 \nestrow
    // header tables
    Charset,
    FontCodePage,
    ColorPart, // value: 0 red, 1 green, 2 blue
    ListId,
    LevelNfc,
    LevelStartAt,
    LegacyBullet, // \pnlvlblt
    LegacyBody,   // \pnlvlbody
    LegacyLevel,  // \pnlvl
    LegacyStyle,  // value: the QTextListFormat::Style
    // pictures and objects
    PictureKind, // value: the rtf::PictureKind
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    ObjectWidth,
    ObjectHeight,
};

struct Keyword {
    std::string_view name;
    Act act = Act::Unknown;
    int value = 0;
};

// The entry of a control word; an entry with Act::Unknown for words not in the table.
const Keyword& keyword(std::string_view word);

} // namespace nib::rtf
