#pragma once
// The list table and list override table of the header, the legacy numbering of
// \pn groups, and which list a paragraph belongs to.

#include "richedit/rtf/RtfDocumentBuilder.h"
#include "richedit/rtf/RtfFontTable.h"
#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfState.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nib::rtf {

class ListTables {
public:
    explicit ListTables(const FontTable& fonts) : fonts_(fonts) {}

    // Groups of the list table ({\list}, {\listlevel}) and of the override table.
    void openList();
    void openLevel();
    void openOverride();
    void closeList();
    void closeLevel();
    void closeOverride();
    void listWord(const Keyword& k, const Token& t);
    void overrideWord(const Keyword& k, const Token& t);
    // The {\leveltext} group of a level.
    void levelText(std::string_view bytes);
    void levelTextChar(char16_t c);

    // A word of a {\*\pn} group, setting the legacy numbering of its paragraph.
    static void legacyWord(const Keyword& k, const Token& t, ParaState& para);

    // A paragraph ends: legacy lists separated by other paragraphs are different lists.
    void paragraphEnded(const ParaState& para);
    ListRef listFor(const ParaState& para) const;

private:
    struct Level {
        int nfc = 0;
        QString text; // \leveltext: its length first, placeholders as characters 0-8
        int font = -1;
        int start = 1;
        int left = 0;
        int first = 0;
    };

    QTextListFormat formatOf(const Level& level) const;
    void decodeLevelText();

    const FontTable& fonts_;
    std::string textBytes_; // of the level text, not yet decoded

    std::unordered_map<int, std::vector<Level>> lists_; // \listid -> its levels
    std::unordered_map<int, int> overrides_;            // \ls -> \listid
    std::vector<Level> levels_;                         // of the list being read
    Level level_;
    int listId_ = 0;
    int overrideLs_ = 0;
    int legacySerial_ = 0;
    bool lastLegacy_ = false;
};

} // namespace nib::rtf
