// The header and footer language: placeholders, columns, fitting and placement.
#include "printing/HeaderFooterTemplates.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// Fixed values for every expansion: the cases below read the first field as {$LINE} (4) and the
// second as {$PAGE} (3). Only the title changes between tests.
TemplateValues values(const QString& title = QStringLiteral("Lettre.rtf")) {
    return {4, 3, QStringLiteral("12/12/2026"), QStringLiteral("23:59:01"), title};
}

// Placeholders match only in upper case, so {$page}, {$Title} and the unknown {$OTHER} pass
// through untouched. A repeated {$PAGE} is filled at each spot, and an empty template stays empty.
TEST(ExpandTemplate, FillsEveryPlaceholder) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Page {$PAGE}", "Page 3"},
        {"{$PAGE}/{$PAGE}", "3/3"},
        {"{$DATE} - {$TIME}", "12/12/2026 - 23:59:01"},
        {"{$LINE}:{$TITLE}", "4:Lettre.rtf"},
        {"{$page} {$Title} {$OTHER}", "{$page} {$Title} {$OTHER}"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTemplate(QString::fromUtf8(c.text), values()),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(ExpandTemplate, TitlesHoldingPlaceholdersAreLiteral) {
    // A title holding its own placeholder leaves the template's as written.
    EXPECT_EQ(ExpandTemplate(QStringLiteral("[{$TITLE}]"), values(QStringLiteral("a {$TITLE}"))),
              QStringLiteral("[{$TITLE}]"));
    // The title comes last, so the placeholders it holds stay as they are.
    EXPECT_EQ(
        ExpandTemplate(QStringLiteral("{$TITLE} p{$PAGE}"), values(QStringLiteral("{$DATE}*"))),
        QStringLiteral("{$DATE}* p3"));
}

// The result only fits reading the arguments as pattern, replacement, text. Deleting the inner
// {$PAGE} from {${$PAGE}PAGE}! joins its halves into {$PAGE}!, which holds the pattern again, so
// only a second pass gives !.
TEST(ReplaceAll, ReplacesOccurrencesJoinedByAReplacement) {
    EXPECT_EQ(ReplaceAll(QStringLiteral("{$PAGE}"), QString(), QStringLiteral("{${$PAGE}PAGE}!")),
              QStringLiteral("!"));
}

TEST(ReplaceAll, EndsWhenEachReplacementRebuildsThePlaceholder) {
    // "}{$TITLE" does not hold the placeholder, yet every replacement makes a new one.
    const QString out =
        ExpandTemplate(QStringLiteral("{$TITLE}}"), values(QStringLiteral("}{$TITLE")));
    // One pass turns {$TITLE}} into }{$TITLE}, which holds the placeholder again. A second pass
    // gives }}{$TITLE, which has no closing brace left to match, so the }} prefix shows two passes
    // ran and the call returned.
    EXPECT_TRUE(out.startsWith(QStringLiteral("}}")));
}

// An empty string is one empty column, each bar adds a column, and the empty text between adjacent
// bars is kept as a column.
TEST(SplitColumns, CutsAtEveryBar) {
    EXPECT_EQ(SplitColumns(QString()), QStringList{QString()});
    EXPECT_EQ(SplitColumns(QStringLiteral("a|b||c")), (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(SplitColumns(QStringLiteral("|")), (QStringList{"", ""}));
}

// A leading <, ^ or > picks the alignment, and Left is used when none is given. The rest is read
// as a number; when it is empty or not a number, the width falls back to the default passed in (7
// here), as '>', '' and '<abc' show.
TEST(ParseColumnFormat, ReadsAlignmentAndWidth) {
    const QLocale c = QLocale::c();
    struct Case {
        const char* part;
        ColumnAlignment alignment;
        double width;
    } cases[] = {
        {"<50", ColumnAlignment::Left, 50},       {"^100", ColumnAlignment::Center, 100},
        {">100", ColumnAlignment::Right, 100},    {"75", ColumnAlignment::Left, 75},
        {">", ColumnAlignment::Right, 7},         {"", ColumnAlignment::Left, 7},
        {"abc", ColumnAlignment::Left, 7},        {"<abc", ColumnAlignment::Left, 7},
        {"^12.5", ColumnAlignment::Center, 12.5},
    };
    for (const Case& k : cases) {
        const ColumnFormat f = ParseColumnFormat(QString::fromUtf8(k.part), 7, c);
        EXPECT_EQ(f.alignment, k.alignment) << k.part;
        EXPECT_DOUBLE_EQ(f.width, k.width) << k.part;
    }
}

// The number is read with the given locale, so in French 12,5 parses while 12.5 fails and falls
// back to the default of 0. A bare > takes the 2.5 default.
TEST(ParseColumnFormat, UsesTheLocaleDecimalSeparator) {
    const QLocale french(QLocale::French, QLocale::France);
    EXPECT_DOUBLE_EQ(ParseColumnFormat(QStringLiteral("<12,5"), 0, french).width, 12.5);
    EXPECT_DOUBLE_EQ(ParseColumnFormat(QStringLiteral("<12.5"), 0, french).width, 0);
    EXPECT_DOUBLE_EQ(ParseColumnFormat(QStringLiteral(">"), 2.5, french).width, 2.5);
}

// Ten pixels a character, like a fixed-pitch font.
const PrefixWidth tenPerChar = [](const QString& s) { return std::optional<int>(10 * s.size()); };

// At ten pixels a character, 25 fits two characters (20) but not three (30), and 30 fits exactly
// three. At 5 or 0 nothing fits, yet one character is still kept, and empty text stays empty.
TEST(FitText, KeepsTheLongestPrefixThatFits) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"abcde", 50, "abcde"}, {"abcde", 25, "ab"}, {"abcde", 30, "abc"}, {"abcde", 5, "a"},
        {"abcdefghij", 0, "a"}, {"", 0, ""},         {"ab", 15, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitText(QString::fromUtf8(c.text), c.width, tenPerChar),
                  QString::fromUtf8(c.expected))
            << c.text << " in " << c.width;
}

TEST(FitText, KeepsTheTextWhenItCannotBeMeasured) {
    const PrefixWidth none = [](const QString&) { return std::optional<int>(); };
    EXPECT_EQ(FitText(QStringLiteral("abcdef"), 1, none), QStringLiteral("abcdef"));
}

TEST(ColumnTextOffset, PadsByResolution) {
    // 600 dpi: pad 6 when the text leaves room.
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Left, 1181, 300, 600), 6);
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Right, 2362, 362, 600), 2362 - 362 - 6);
    // 2362 − 361 leaves 2001 spare pixels, half of which is 1000.5; the expected 1000 drops the
    // half and adds no pad.
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Center, 2362, 361, 600), 1000);
    // No pad when the text nearly fills the column, none at 300 dpi, 12 at 1200.
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Left, 100, 95, 600), 0);
    // Only 5 pixels are spare, fewer than the 6 pixel pad, so right alignment sets the text flush
    // at 100 − 95 and left alignment at 0.
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Right, 100, 95, 600), 5);
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Left, 1000, 10, 300), 0);
    EXPECT_EQ(ColumnTextOffset(ColumnAlignment::Left, 1000, 10, 1200), 12);
}

TEST(Placement, HeaderFooterAndLogo) {
    // The worked example: T 609, B 491, Hb 5716, L 491, Wb 4015, with a 100 pixel line.
    EXPECT_EQ(HeaderLineTop(609, 100), 254); // 254.5, halves to even
    EXPECT_EQ(HeaderLineTop(611, 100), 256); // 255.5
    // The footer line is expected 195 pixels below the body's bottom edge at 609 + 5716.
    EXPECT_EQ(FooterLineTop(609, 5716, 491, 100), 609 + 5716 + 195);

    // 4015 × 25 / 210 ≈ 477.97 and 5716 × 20 / 297 ≈ 384.9 round to 478 and 385. The logo starts
    // just under the header line, at 254 + 100, and at the left margin.
    const QRect logo = LogoRectangle({609, 491, 4015, 5716, 100, 0, 0, 25, 20, 210, 297});
    EXPECT_EQ(logo.top(), 254 + 100);
    EXPECT_EQ(logo.left(), 491);
    EXPECT_EQ(logo.width(), 478);  // 25/210 of the body's width
    EXPECT_EQ(logo.height(), 385); // 20/297 of its height
}

TEST(Placement, BorderLinesInOrderWithPensByResolution) {
    const auto none = BorderLines(0, 100, 200, 1000, 2000, 10, 20, 600, 600);
    EXPECT_TRUE(none.empty());

    // Horizontal lines sit 20 pixels outside the top edge (200) and the bottom edge (200 + 2000)
    // and span 80 to 1120. Vertical lines sit 10 outside x 100 and 1100 and span 190 to 2210. The
    // lines come back in the order top, bottom, left, right.
    const auto all =
        BorderLines(pbTop | pbBottom | pbLeft | pbRight, 100, 200, 1000, 2000, 10, 20, 1200, 300);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].line, QLine(80, 180, 1120, 180));
    EXPECT_EQ(all[1].line, QLine(80, 2220, 1120, 2220));
    EXPECT_EQ(all[2].line, QLine(90, 190, 90, 2210));
    EXPECT_EQ(all[3].line, QLine(1110, 190, 1110, 2210));
    EXPECT_EQ(all[0].penWidth, 0); // 300 dpi down: the thinnest line
    EXPECT_EQ(all[2].penWidth, 4); // 1200 dpi across
}

} // namespace
} // namespace nib
