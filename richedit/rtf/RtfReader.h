#pragma once
// The RTF reader: walks the tokens, keeps the group states and the tables of the
// header, and hands text, pictures, paragraphs and table cells to the builder.

#include "richedit/rtf/RtfDocumentBuilder.h"
#include "richedit/rtf/RtfKeywords.h"
#include "richedit/rtf/RtfPicture.h"
#include "richedit/rtf/RtfState.h"
#include "richedit/rtf/RtfTokenizer.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace nib::rtf {

class Reader {
public:
    Reader(std::string_view data, QTextDocument& doc);
    void run();

private:
    struct Font {
        QString name;
        int charset = -1;
        int codePage = 0; // \cpg, 0 when absent
        bool named = false;
    };
    struct Field {
        QString instruction;
    };
    struct Object {
        std::size_t start = 0;
        int widthTwips = 0;
        int heightTwips = 0;
        QTextImageFormat image; // the picture of its result, if any
    };

    GroupState& top() { return stack_.back(); }

    // tokens
    void groupStart(std::size_t offset);
    void groupEnd(bool complete);
    void controlWord(const Token& t);
    void controlSymbol(char c);
    void textBytes(std::string_view bytes);
    void unicode(int value);

    // destinations (RtfReaderDestinations.cpp)
    bool destination(Kw kw);
    void skipGroup();
    void closed(const GroupState& group, bool complete);
    void headerWord(Kw kw, const Token& t);
    void headerText(std::string_view bytes);
    void pictureWord(Kw kw, const Token& t);
    void pictureText(std::string_view bytes);
    void finishPicture();
    void finishObject(const Object& object, bool complete);
    QImage placeholder(QSize pixels);
    QString decodeFontName(const std::string& bytes, const Font& font) const;
    void commitFontName();

    // body (RtfReaderBody.cpp)
    void bodyWord(Kw kw, const Token& t);
    bool charWord(Kw kw, const Token& t);
    bool paraWord(Kw kw, const Token& t);
    void appendChar(char16_t c);
    bool absorbedBySurrogate();
    void decodePending();
    void flush();
    int codePage() const;
    QTextCharFormat charFormat();
    QColor color(int index) const;
    ListRef listFor(const ParaState& para);
    void endParagraph();

    Tokenizer tok_;
    QTextDocument& doc_;
    DocumentBuilder builder_;
    std::vector<GroupState> stack_;
    bool done_ = false;
    bool ignorable_ = false; // after \*: an unknown destination is skipped
    bool firstInGroup_ = false;
    int skip_ = 0; // fallback characters still to skip after \u
    char16_t highSurrogate_ = 0;

    int docCodePage_ = 1252;
    int defaultFont_ = -1;
    std::unordered_map<int, Font> fonts_;
    int fontEntry_ = -1;
    std::string fontName_; // bytes of the entry's name not yet decoded
    QString fontNameText_; // what came before them, decoded or as \u
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
    QString title_;

    std::unordered_map<int, std::vector<int>> listLevels_; // \listid -> \levelnfc per level
    std::unordered_map<int, int> overrides_;               // \ls -> \listid
    std::vector<int> levels_;
    int listId_ = 0;
    int levelNfc_ = 0;
    int overrideLs_ = 0;
    int legacySerial_ = 0;
    bool lastLegacy_ = false;

    std::vector<int> cellx_;
    std::vector<int> nestCellx_;

    std::vector<Field> fields_;
    std::vector<Object> objects_;
    Picture picture_;
    std::unordered_map<quint64, QImage> placeholders_; // by size
    qint64 placeholderPixels_ = 0;
    int nibble_ = -1;

    std::string pendingBytes_;
    int pendingCodePage_ = 1252;
    QString pendingText_;

    CharState cachedState_;
    QTextCharFormat cachedFormat_;
    bool cacheValid_ = false;
};

} // namespace nib::rtf
