#pragma once
// The font table of the header: each font's name and the code page of its text.

#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

namespace nib::rtf {

class FontTable {
public:
    int documentCodePage = 1252; // \ansicpg and the like
    int defaultFont = 0;         // \deff; without it, font 0

    void open();
    void word(const Keyword& k, const Token& t);
    void text(std::string_view bytes);
    void unicode(char16_t c);
    void close();

    // The code page of text in a font: its own, its charset's, or the document's.
    int codePage(int font) const;
    // The font's name, empty when it has none.
    QString family(int font) const;

private:
    struct Font {
        QString name;
        int charset = -1;
        int codePage = 0; // \cpg, 0 when absent
        bool named = false;
    };

    int codePageOf(const Font& font) const;
    QString decodeName(const Font& font) const;
    void commitName();

    std::unordered_map<int, Font> fonts_;
    int entry_ = -1;
    std::string name_; // bytes of the entry's name not yet decoded
    QString nameText_; // what came before them, decoded or as \u
};

} // namespace nib::rtf
