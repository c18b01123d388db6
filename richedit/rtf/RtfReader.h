#pragma once
// The RTF reader: walks the tokens, keeps the group states, hands each destination's
// words and text to the part of the reader that owns it, and hands text, pictures,
// paragraphs and table cells to the builder.

#include "richedit/PageSetup.h"
#include "richedit/rtf/RtfCharFormats.h"
#include "richedit/rtf/RtfColorTable.h"
#include "richedit/rtf/RtfDocumentBuilder.h"
#include "richedit/rtf/RtfFontTable.h"
#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfListTables.h"
#include "richedit/rtf/RtfPictureGroup.h"
#include "richedit/rtf/RtfState.h"
#include "richedit/rtf/RtfStyleSheet.h"
#include "richedit/rtf/RtfTextBuffer.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <QString>
#include <QStringList>
#include <QTextImageFormat>
#include <QVariantList>

#include <functional>
#include <optional>
#include <unordered_map>

#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

namespace nib::rtf {

class Reader {
public:
    // rowsPerTablePart: rows of a long table per part, 0 to read tables whole.
    Reader(std::string_view data, QTextDocument& doc, int rowsPerTablePart);
    // progress, when given, hears the part of the input read now and then.
    void run(const std::function<void(double)>& progress = {});

private:
    struct Field {
        QString instruction;
    };
    struct Object {
        std::size_t start = 0;
        int widthTwips = 0;
        int heightTwips = 0;
        QTextImageFormat image; // the picture of its result, if any
    };
    // The cells declared for the row being read, and for the nested row.
    struct RowDefinitions {
        RowCells row;
        RowCells nested;
    };

    GroupState& top() { return stack_.back(); }

    // tokens
    void groupStart(std::size_t offset);
    void groupEnd(bool complete);
    void controlWord(const Token& t);
    void controlSymbol(char c);
    void textBytes(std::string_view bytes);
    void unicode(int value);
    // Blanks that open a group wait for its first word: "{ \fonttbl" is still the font
    // table. The blanks are text all the same, of the group around.
    void releaseBlanks();

    // destinations (RtfReaderDestinations.cpp)
    bool destination(const Keyword& k);
    void skipGroup();
    // The whole group, from its brace to its end, read past; nothing when the input ends
    // inside it.
    std::optional<QByteArray> takeGroup();
    void keepGroup();
    void footnote();
    void closed(const GroupState& group, bool complete);
    void nestTableWord(const Keyword& k, const Token& t);
    void objectWord(const Keyword& k, const Token& t);
    void styleWord(const Keyword& k, const Token& t);
    void headerText(std::string_view bytes);
    void finishPicture();
    void finishObject(const Object& object, bool complete);

    // body (RtfReaderBody.cpp)
    void bodyWord(const Keyword& k, const Token& t);
    bool charWord(const Keyword& k, const Token& t);
    bool paraWord(const Keyword& k, const Token& t);
    void appendChar(char16_t c);
    // The character state \plain sets.
    CharState plainState() const;
    void flush();
    ListRef listFor(const ParaState& para) { return lists_.listFor(para); }
    void endParagraph();

    Tokenizer tok_;
    QTextDocument& doc_;
    DocumentBuilder builder_;
    std::vector<GroupState> stack_;
    bool done_ = false;
    bool ignorable_ = false; // after \*: an unknown destination is skipped
    bool firstInGroup_ = false;
    std::string blanks_; // blanks at the start of the group, held
    int skip_ = 0;       // fallback characters still to skip after \u
    // Whether the document's text has begun: text, or a paragraph or table property.
    bool textBegun_ = false;

    FontTable fonts_;
    ColorTable colors_;
    CharFormats formats_{fonts_, colors_};
    ListTables lists_{fonts_};
    StyleSheet styles_;
    QString styleName_; // of the style being read
    RowDefinitions rows_;
    int rowCells_ = 0;              // cells of the outer row being read, so far
    bool rowDeclaredAhead_ = false; // its definition came before its cells
    PictureGroup picture_{doc_};
    TextBuffer text_;
    QString title_;
    DocumentPageSetup pageSetup_;
    QVariantList documentGroups_; // kept groups that stood before the text
    QByteArray pageWords_;
    QStringList keptFonts_; // what kept groups name, renumbered
    QVariantList keptColors_;
    std::unordered_map<int, int> keptFontNumber_;
    std::unordered_map<int, int> keptColorNumber_;
    int footnotes_ = 0; // automatic numbers so far
    bool hasFootnotes_ = false;
    std::vector<Field> fields_;
    std::vector<Object> objects_;
};

} // namespace nib::rtf
