// Word count, capitalisation, case mapping and the date text.
#include "editing/TextTransforms.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// Pairs a UTF-16 literal with the word count expected for it; QString::fromUtf16 takes the literal
// as it is, so accented, typographic and Greek characters reach CountWords exactly.
struct WordCase {
    const char16_t* text;
    int words;
};

// Spaces, line ends, tabs and every punctuation mark in the long case split words:
// "(a)b,c.d/e:f;g?h\\i" gives the nine runs a to i, and the dot in "3.14" splits even between
// digits. The apostrophe, the hyphen, the exclamation mark and the non-breaking space do not
// split, so "l'été" and "a-b" are one word each.
TEST(CountWords, CountsRunsBetweenSeparators) {
    const WordCase cases[] = {
        {u"", 0},
        {u"   ", 0},
        {u"Bonjour, le monde!", 3}, // the exclamation mark belongs to the word
        {u"l'été", 1},
        {u"3.14", 2},
        {u"a-b", 1},
        {u"« oui »", 3}, // guillemets count as words
        {u"un\ndeux", 2},
        {u"un\r\ndeux", 2},
        {u"tab\tsep", 2},
        {u"(a)b,c.d/e:f;g?h\\i", 9},
        {u"non\u00A0coupé", 1},      // the non-breaking space is part of a word
        {u"\u03B1\u03B2 \u03B3", 2}, // outside the code page: word characters
        {u"  fin  ", 1},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(CountWords(QString::fromUtf16(c.text)), c.words)
            << QString::fromUtf16(c.text).toStdString();
}

struct TextCase {
    const char16_t* in;
    const char16_t* out;
};

// Only the first letter and a letter after a plain space are raised, and the rest of each word is
// lowered ("MONDE" to "Monde", "McDonald" to "Mcdonald"). A letter after a line end, a tab, a
// hyphen or an opening bracket stays as it is. Letters with no upper form in the mapping, such as
// ñ, œ and ÿ, are left unchanged.
TEST(CapitaliseText, FirstLetterAtStartAndAfterSpacesOnly) {
    const TextCase cases[] = {
        {u"bonjour le MONDE", u"Bonjour Le Monde"},
        {u"un\r\ndeux", u"Un\r\ndeux"},
        {u"l'été", u"L'été"},
        {u"jean-paul", u"Jean-paul"},
        {u"(test)", u"(test)"},
        {u"a  b", u"A  B"},
        {u"été", u"Été"},
        {u"ñandu", u"ñandu"},
        {u"œuvre", u"œuvre"},
        {u"McDonald", u"Mcdonald"},
        {u"un\tdeux", u"Un\tdeux"},
        {u"ÿ ÿ", u"ÿ ÿ"},               // not capitalisable
        {u"\u03B1bc d", u"\u03B1bc D"}, // outside the code page: passed through
        {u"", u""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CapitaliseText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// Upper-casing keeps ß and µ as they are and maps ÿ, œ, š and ž to their pairs. Lower-casing turns
// "SS" into "ss", never back into ß. The signs ÷ and × are not letters and pass through unchanged.
TEST(CaseMapping, FollowsTheCodePagePairs) {
    const TextCase upper[] = {
        {u"straße", u"STRAßE"},
        {u"µ", u"µ"},
        {u"ÿ œ š ž", u"Ÿ Œ Š Ž"},
        {u"àéîõøþ", u"ÀÉÎÕØÞ"},
        {u"÷", u"÷"},
        {u"\u03B1", u"\u03B1"}, // Greek is beyond the code page and stays
    };
    for (const TextCase& c : upper)
        EXPECT_EQ(upperCase(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    const TextCase lower[] = {
        {u"ÉTÉ", u"été"},
        {u"Ÿ Œ Š Ž", u"ÿ œ š ž"},
        {u"×ÀÞ", u"×àþ"},
        {u"SS", u"ss"},
    };
    for (const TextCase& c : lower)
        EXPECT_EQ(lowerCase(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// The time is left out only when all three fields are zero, so one second past midnight brings it
// back. In the French locale the time is written as two-digit hours, minutes and seconds with
// leading zeros.
TEST(DateTimeText, DateAloneAtMidnightOnly) {
    const QLocale french(QLocale::French, QLocale::France);
    const QDate day(2024, 3, 7);
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0, 0)), french), QStringLiteral("07/03/2024"));
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0, 1)), french),
              QStringLiteral("07/03/2024 00:00:01"));
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(14, 5, 9)), french),
              QStringLiteral("07/03/2024 14:05:09"));
}

} // namespace
} // namespace nib
