#pragma once
// The paragraph styles of the style sheet: the formatting each sets, and the heading
// level it stands for.

#include "richedit/rtf/RtfState.h"

#include <QString>

#include <unordered_map>

namespace nib::rtf {

class StyleSheet {
public:
    // A style read: the state its group's words made, and its name.
    void add(int number, const CharState& chr, const ParaState& para, const QString& name);
    // A paragraph takes its style: the style's paragraph formatting, and its character
    // formatting where the characters have none of their own yet (plain: the state of
    // \plain, which is what chr is compared with). The words after \s then go over them.
    void apply(int number, CharState& chr, ParaState& para, const CharState& plain) const;

private:
    struct Style {
        CharState chr;
        ParaState para;
    };
    std::unordered_map<int, Style> styles_;
};

// The heading level (0 for the first) a style's name gives, or -1: "heading 1",
// "Titre 2"... as word processors name their heading styles.
int headingLevelOfName(const QString& name);

} // namespace nib::rtf
