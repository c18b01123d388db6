// Links, the size box's text and the context menu's toggles.
#include "editing/FormatRules.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(LinkTarget, PrefixesByContent) {
    const std::pair<const char*, const char*> cases[] = {
        {"  www.exemple.fr \t", "http://www.exemple.fr"},
        {"WWW.Exemple.fr", "http://WWW.Exemple.fr"},
        {"HTTPS://www.exemple.fr", "HTTPS://www.exemple.fr"}, // "http" in any case
        {"ftp.exemple.org", "ftp.exemple.org"},
        {"jean@exemple.fr", "mailto:jean@exemple.fr"},
        {"contact@www.exemple.fr", "mailto:contact@www.exemple.fr"},
        {"mailto:jean@exemple.fr", "mailto:jean@exemple.fr"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(linkTarget(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// Only plain digit strings parse, zero included. An empty string, a word, a lone minus and a
// decimal each throw NibError, whose message quotes the rejected text.
TEST(FontSizeText, IntegersOnly) {
    EXPECT_EQ(parseFontSize(QStringLiteral("12")), 12);
    EXPECT_EQ(parseFontSize(QStringLiteral("0")), 0);
    for (const char* bad : {"", "douze", "-", "1.5"}) {
        try {
            parseFontSize(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const NibError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("'%1' n'est pas une valeur entière correcte")
                                    .arg(QString::fromUtf8(bad)));
        }
    }
}

// Asking for the opposite position clears it to None instead of switching, so going from
// superscript to subscript takes two toggles.
TEST(VerticalToggles, ClearRatherThanSwitch) {
    using V = VerticalPosition;
    EXPECT_EQ(toggledSubscript(V::None), V::Subscript);
    EXPECT_EQ(toggledSubscript(V::Superscript), V::None);
    EXPECT_EQ(toggledSubscript(V::Subscript), V::None);
    EXPECT_EQ(toggledSuperscript(V::None), V::Superscript);
    EXPECT_EQ(toggledSuperscript(V::Subscript), V::None);
}

} // namespace
} // namespace nib
