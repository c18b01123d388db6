/*
 * Maps control words to what the reader does with them. One array lists every word with its action
 * and a value; a KeywordTable built from it on the first lookup stores a pointer to each entry in
 * a fixed open-addressed array, placed by hash. keyword() answers every lookup from that table and
 * returns a shared entry of Act::Unknown for words it lacks. Adding a word means adding one array
 * entry, within the limit the static_assert sets.
 */
#include "richedit/rtf/RtfKeywords.h"

#include "richedit/rtf/RtfPicture.h"
#include "richedit/rtf/RtfState.h"

#include <QTextCharFormat>
#include <QTextListFormat>

#include <array>
#include <cstdint>

namespace nib::rtf {

namespace {

// Keyword's value is an int, so the Vertical values are cast once here and the single underline
// style gets a short name for the many entries that share it.
constexpr int kUl = QTextCharFormat::SingleUnderline;
constexpr int kSuper = static_cast<int>(Vertical::Super);
constexpr int kSub = static_cast<int>(Vertical::Sub);

// Each name must appear once: the constructor puts a duplicate further along the same probe chain
// and find returns the first match, so a later entry with the same name would never be found.
// Otherwise order does not matter for lookup. Several names share one action and value, as \par
// and \sect both end a paragraph and \listtext and \pntext both open a marker; the \clmgf, \clmrg,
// \clvmgf and \clvmrg values are the RowCells::Merge flags 1, 2, 4 and 8.
constexpr Keyword kKeywords[] = {
    // anywhere
    {"u", Act::Unicode},
    {"uc", Act::UnicodeSkip},
    {"bin", Act::Binary},
    // destinations
    {"fonttbl", Act::OpenFontTable},
    {"colortbl", Act::OpenColorTable},
    {"info", Act::OpenInfo},
    {"title", Act::OpenTitle},
    {"pict", Act::OpenPicture},
    {"field", Act::OpenField},
    {"fldinst", Act::OpenFieldInstruction},
    {"fldrslt", Act::OpenFieldResult},
    {"listtable", Act::OpenListTable},
    {"list", Act::OpenList},
    {"listlevel", Act::OpenListLevel},
    {"listoverridetable", Act::OpenListOverrideTable},
    {"listoverride", Act::OpenListOverride},
    {"pn", Act::OpenLegacyNumbering},
    {"object", Act::OpenObject},
    {"result", Act::OpenObjectResult},
    {"shppict", Act::OpenShapePicture},
    {"nesttableprops", Act::OpenNestTableProps},
    {"listtext", Act::OpenMarker},
    {"pntext", Act::OpenMarker},
    {"stylesheet", Act::OpenStyleSheet},
    {"generator", Act::Skip}, // a save names its own
    {"nonshppict", Act::Skip},
    {"nonesttables", Act::Skip},
    {"header", Act::OpenHeaderFooter},
    {"headerl", Act::OpenHeaderFooter},
    {"headerr", Act::OpenHeaderFooter},
    {"headerf", Act::OpenHeaderFooter},
    {"footer", Act::OpenHeaderFooter},
    {"footerl", Act::OpenHeaderFooter},
    {"footerr", Act::OpenHeaderFooter},
    {"footerf", Act::OpenHeaderFooter},
    {"footnote", Act::OpenFootnote},
    {"annotation", Act::Skip},
    {"xe", Act::Skip},
    {"tc", Act::Skip},
    {"txe", Act::Skip},
    {"rxe", Act::Skip},
    {"falt", Act::Skip},
    {"leveltext", Act::OpenLevelText},
    {"levelnumbers", Act::Skip},
    {"listname", Act::Skip},
    {"pntxta", Act::Skip},
    {"pntxtb", Act::Skip},
    {"pnseclvl", Act::Skip},
    {"bkmkstart", Act::OpenKept},
    {"bkmkend", Act::OpenKept},
    // document
    {"ansi", Act::DocumentCodePage, 1252},
    {"mac", Act::DocumentCodePage, 10000},
    {"pc", Act::DocumentCodePage, 437},
    {"pca", Act::DocumentCodePage, 850},
    {"ansicpg", Act::DocumentCodePage, 0},
    {"deff", Act::DefaultFont},
    {"paperw", Act::PaperWidth},
    {"paperh", Act::PaperHeight},
    {"margl", Act::Margin, 0},
    {"margr", Act::Margin, 1},
    {"margt", Act::Margin, 2},
    {"margb", Act::Margin, 3},
    {"landscape", Act::Landscape},
    {"facingp", Act::PageWord},
    {"titlepg", Act::PageWord},
    {"headery", Act::PageWord},
    {"footery", Act::PageWord},
    {"gutter", Act::PageWord},
    {"margmirror", Act::PageWord},
    // text
    {"par", Act::ParagraphEnd},
    {"sect", Act::ParagraphEnd},
    {"page", Act::PageBreak},
    {"chftn", Act::FootnoteMark},
    {"line", Act::Char, 0x2028},
    {"tab", Act::Char, '\t'},
    {"lquote", Act::Char, 0x2018},
    {"rquote", Act::Char, 0x2019},
    {"ldblquote", Act::Char, 0x201C},
    {"rdblquote", Act::Char, 0x201D},
    {"endash", Act::Char, 0x2013},
    {"emdash", Act::Char, 0x2014},
    {"bullet", Act::Char, 0x2022},
    {"enspace", Act::Char, 0x2002},
    {"emspace", Act::Char, 0x2003},
    {"qmspace", Act::Char, 0x2005},
    {"zwj", Act::Char, 0x200D},
    {"zwnj", Act::Char, 0x200C},
    // character properties
    {"plain", Act::Plain},
    {"b", Act::Bold},
    {"i", Act::Italic},
    {"ul", Act::Underline, kUl},
    {"ulw", Act::Underline, kUl},
    {"uldb", Act::Underline, kUl},
    {"ulth", Act::Underline, kUl},
    {"uld", Act::Underline, QTextCharFormat::DotLine},
    {"ulthd", Act::Underline, QTextCharFormat::DotLine},
    {"uldash", Act::Underline, QTextCharFormat::DashUnderline},
    {"ulldash", Act::Underline, QTextCharFormat::DashUnderline},
    {"ulthdash", Act::Underline, QTextCharFormat::DashUnderline},
    {"ulthldash", Act::Underline, QTextCharFormat::DashUnderline},
    {"uldashd", Act::Underline, QTextCharFormat::DashDotLine},
    {"ulthdashd", Act::Underline, QTextCharFormat::DashDotLine},
    {"uldashdd", Act::Underline, QTextCharFormat::DashDotDotLine},
    {"ulthdashdd", Act::Underline, QTextCharFormat::DashDotDotLine},
    {"ulwave", Act::Underline, QTextCharFormat::WaveUnderline},
    {"ulhwave", Act::Underline, QTextCharFormat::WaveUnderline},
    {"ululdbwave", Act::Underline, QTextCharFormat::WaveUnderline},
    {"ulnone", Act::NoUnderline},
    {"strike", Act::Strike},
    {"striked", Act::Strike},
    {"super", Act::Raise, kSuper},
    {"sub", Act::Raise, kSub},
    {"up", Act::Shift, kSuper},
    {"dn", Act::Shift, kSub},
    {"nosupersub", Act::NoRaise},
    {"cf", Act::Foreground},
    {"cb", Act::Background},
    {"highlight", Act::Background},
    {"chcbpat", Act::Background},
    {"f", Act::Font},
    {"fs", Act::FontSize},
    {"caps", Act::Caps},
    {"scaps", Act::SmallCaps},
    {"v", Act::Hidden},
    // paragraph properties
    {"pard", Act::Pard},
    {"s", Act::Style},
    {"outlinelevel", Act::OutlineLevel},
    {"ql", Act::Align, 0},
    {"qc", Act::Align, 1},
    {"qr", Act::Align, 2},
    {"qj", Act::Align, 3},
    {"li", Act::LeftIndent},
    {"lin", Act::LeftIndent},
    {"ri", Act::RightIndent},
    {"rin", Act::RightIndent},
    {"fi", Act::FirstIndent},
    {"sb", Act::SpaceBefore},
    {"sa", Act::SpaceAfter},
    {"sl", Act::LineSpacing},
    {"slmult", Act::LineMultiple},
    {"tqc", Act::TabKind, 1},
    {"tqr", Act::TabKind, 2},
    {"tqdec", Act::TabKind, 3},
    {"tx", Act::TabStop},
    {"tb", Act::TabStop},
    {"intbl", Act::InTable},
    {"itap", Act::Nesting},
    {"ls", Act::ListOverride},
    {"ilvl", Act::ListLevel},
    {"pagebb", Act::PageBreakBefore},
    // tables
    {"trowd", Act::RowStart},
    {"cellx", Act::CellRight},
    {"clmgf", Act::CellMerge, 1},
    {"clmrg", Act::CellMerge, 2},
    {"clvmgf", Act::CellMerge, 4},
    {"clvmrg", Act::CellMerge, 8},
    {"cell", Act::CellEnd, 0},
    {"nestcell", Act::CellEnd, 1},
    {"row", Act::RowEnd, 0},
    {"nestrow", Act::RowEnd, 1},
    // header tables
    {"fcharset", Act::Charset},
    {"cpg", Act::FontCodePage},
    {"red", Act::ColorPart, 0},
    {"green", Act::ColorPart, 1},
    {"blue", Act::ColorPart, 2},
    {"listid", Act::ListId},
    {"levelnfc", Act::LevelNfc},
    {"levelnfcn", Act::LevelNfc},
    {"levelstartat", Act::LevelStartAt},
    {"pnlvlblt", Act::LegacyBullet},
    {"pnlvlbody", Act::LegacyBody},
    {"pnlvl", Act::LegacyLevel},
    {"pndec", Act::LegacyStyle, QTextListFormat::ListDecimal},
    {"pnucrm", Act::LegacyStyle, QTextListFormat::ListUpperRoman},
    {"pnlcrm", Act::LegacyStyle, QTextListFormat::ListLowerRoman},
    {"pnucltr", Act::LegacyStyle, QTextListFormat::ListUpperAlpha},
    {"pnlcltr", Act::LegacyStyle, QTextListFormat::ListLowerAlpha},
    // pictures and objects
    {"pngblip", Act::PictureKind, static_cast<int>(PictureKind::Png)},
    {"jpegblip", Act::PictureKind, static_cast<int>(PictureKind::Jpeg)},
    {"dibitmap", Act::PictureKind, static_cast<int>(PictureKind::Dib)},
    {"wbitmap", Act::PictureKind, static_cast<int>(PictureKind::DeviceBitmap)},
    {"wmetafile", Act::PictureKind, static_cast<int>(PictureKind::Wmf)},
    {"emfblip", Act::PictureKind, static_cast<int>(PictureKind::Emf)},
    {"macpict", Act::PictureKind, static_cast<int>(PictureKind::MacPict)},
    {"pmmetafile", Act::PictureKind, static_cast<int>(PictureKind::Unknown)},
    {"picw", Act::PictureWidth},
    {"pich", Act::PictureHeight},
    {"picwgoal", Act::PictureGoalWidth},
    {"pichgoal", Act::PictureGoalHeight},
    {"picscalex", Act::PictureScaleX},
    {"picscaley", Act::PictureScaleY},
    {"objw", Act::ObjectWidth},
    {"objh", Act::ObjectHeight},
};

// Every control word of a file is looked up: an open-addressed table, hashed with FNV-1a,
// costs a fraction of a general hash map.
class KeywordTable {
public:
    KeywordTable() {
        // Linear probing: each entry goes into the first empty slot from its hash onward, wrapping
        // through kMask, and the loop ends because the static_assert keeps over half the slots
        // empty. The pointers stay valid since kKeywords has static storage.
        for (const Keyword& k : kKeywords) {
            std::size_t i = hash(k.name);
            while (slots_[i])
                i = (i + 1) & kMask;
            slots_[i] = &k;
        }
    }
    // Nothing is ever removed, so a probe chain has no gap and the search may stop at the first
    // empty slot, which a word missing from the table always reaches.
    const Keyword* find(std::string_view word) const {
        for (std::size_t i = hash(word); slots_[i]; i = (i + 1) & kMask)
            if (slots_[i]->name == word) return slots_[i];
        return nullptr;
    }

private:
    // A power of two lets `& kMask` stand for the remainder of division in both hashing and
    // probing; with the table under half full, probe chains stay short.
    static constexpr std::size_t kSlots = 1024; // a power of two, over twice the keywords
    static constexpr std::size_t kMask = kSlots - 1;
    static_assert(std::size(kKeywords) * 2 < kSlots);

    static std::size_t hash(std::string_view word) {
        // 2166136261 and 16777619 are the 32-bit FNV offset basis and prime; each byte is xored in
        // and then multiplied, unsigned char keeps bytes above 127 from sign-extending, and the
        // low ten bits of the result pick the slot.
        std::uint32_t h = 2166136261u;
        for (const char c : word)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h & kMask;
    }

    // Value-initialised to null pointers; a null marks an empty slot.
    std::array<const Keyword*, kSlots> slots_{};
};

} // namespace

const Keyword& keyword(std::string_view word) {
    // Both are function statics: the table is built once, on the first call, with initialisation
    // that C++ runs once even across threads, and the returned references stay valid for the whole
    // program. unknown has an empty name, Act::Unknown and value 0.
    static const Keyword unknown{};
    static const KeywordTable table;
    const Keyword* found = table.find(word);
    return found ? *found : unknown;
}

} // namespace nib::rtf
