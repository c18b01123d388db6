// Passwords and stream names as Windows-1252 bytes.
#include "container/PasswordKey.h"
#include "container/StreamNames.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

// PasswordToKey and Windows1252ToUtf8 must be inverses on this table, because each pair is checked
// in both directions.
TEST(Windows1252, PasswordsBecomeTheirWindowsBytes) {
    // Each pair is UTF-8 text and the Windows-1252 bytes it must become. The empty password maps
    // to an empty key rather than to nullopt.
    const std::pair<const char*, const char*> cases[] = {
        {"secret", "secret"}, {"été", "\xE9t\xE9"},
        {"€uro", "\x80uro"},  {"œuvre “guillemets” – ‰", "\x9Cuvre \x93guillemets\x94 \x96 \x89"},
        {"ÿŸ", "\xFF\x9F"},   {"", ""},
    };
    for (const auto& [utf8, key] : cases) {
        EXPECT_EQ(PasswordToKey(utf8), std::optional<std::string>(key)) << utf8;
        EXPECT_EQ(Windows1252ToUtf8(key), utf8);
    }
}

TEST(Windows1252, CharactersWithoutACodeAndBrokenUtf8AreRefused) {
    // Mixes characters that have no Windows-1252 byte with byte sequences that are not valid
    // UTF-8. Each must give nullopt rather than a partial key.
    for (const char* text : {"日本", "emoji 😀", "\xC2\x81", "ā", "bad \xC3", "\xE9t\xE9",
                             "\xC0\xAF", "\xED\xA0\x80"}) {
        EXPECT_EQ(PasswordToKey(text), std::nullopt) << text;
    }
}

TEST(Windows1252, UnassignedBytesReadAsReplacementCharacters) {
    // Byte 0x81 has no character, so it reads back as the UTF-8 bytes of U+FFFD while its
    // neighbours pass through.
    EXPECT_EQ(Windows1252ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");
}

TEST(Windows1252, NameComparisonIgnoresCaseOfLatinLetters) {
    EXPECT_EQ(CompareNames("ABC", "abc"), 0);
    EXPECT_EQ(CompareNames("\xC9t\xC9", "\xE9t\xE9"), 0);       // ÉTÉ, été
    EXPECT_EQ(CompareNames("\x8A\x8C\x9F", "\x9A\x9C\xFF"), 0); // ŠŒŸ, šœÿ
    // Only real letter pairs fold, so these two symbols compare unequal.
    EXPECT_NE(CompareNames("\xD7", "\xF7"), 0);                 // ×, ÷ are not a pair
    EXPECT_LT(CompareNames("A", "b"), 0);
    // A shorter name that is a prefix sorts first, whatever the case.
    EXPECT_LT(CompareNames("ab", "ABC"), 0);
}

} // namespace
} // namespace nib
