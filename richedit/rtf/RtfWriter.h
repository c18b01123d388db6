#pragma once
// Writes a QTextDocument as RTF in the rich edit control's style: font and colour
// tables, \pard and one \par per paragraph, lists, tables, links and pictures.

#include <QHash>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QVariantList>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;

namespace nib::rtf {

class Writer {
public:
    explicit Writer(const QTextDocument& doc);
    std::string run();

private:
    // What the reader of our output believes about the character format so far.
    struct Props {
        int font = -1;
        int halfPoints = -1;
        bool bold = false;
        bool italic = false;
        int underline = 0;
        bool strike = false;
        int vertical = 0;
        int foreground = 0;
        int background = 0;
        int caps = 0;
        bool operator==(const Props&) const = default;
    };

    // Lists (RtfWriterLists.cpp): one RTF list per group of lists of the model, which
    // are one list and its levels when they were read from RTF.
    struct ListGroup {
        std::map<int, QTextListFormat> levels; // by level, as the first list of it has it
    };
    void collectList(const QTextList* list);
    void writeListTables();
    void writeListLevel(const QTextListFormat& f, int level);
    void writeListIndents(const QTextBlock& block, const QTextList* list);
    void writeListMarker(const QTextBlock& block, const QTextList* list);

    void collect(const QTextFrame* frame);
    void collectFormat(const QTextCharFormat& f);
    void collectHidden(const QVariant& runs);
    int fontIndex(const QString& family);  // its place in the table
    int fontNumber(const QString& family); // the number that names it (\fN)
    int colorIndex(const QBrush& brush);
    void writeHeader();
    void writeFrame(const QTextFrame* frame, int depth);
    void writeTable(const QTextTable* table, int depth);
    void writeBlock(const QTextBlock& block, int depth, std::string_view ending);
    void writeParagraphProps(const QTextBlock& block, int depth);
    void writeRuns(const QTextBlock& block);
    Props propsOf(const QTextCharFormat& f);
    // The same for a format of the document, worked out once per format.
    const Props& propsOfFormat(int formatIndex, const QTextCharFormat& f);
    void writeProps(const Props& p);
    void writeText(QStringView text);
    void writeImage(const QTextImageFormat& f);
    void writeHidden(const QVariant& runs);
    // A group kept as it came, its fonts and colours renumbered into ours.
    void writeKept(const QByteArray& group);
    void word(std::string_view w);
    void word(std::string_view w, long long value);

    const QTextDocument& doc_;
    std::string out_;
    QString defaultFamily_;
    int defaultHalfPoints_ = 24;
    std::vector<QString> fonts_;
    QHash<QString, int> fontIndex_;
    bool familyless_ = false; // some text has no font
    int fontBase_ = 0;        // the number of the table's first font
    std::vector<QRgb> colors_;
    QHash<QRgb, int> colorIndex_;
    std::vector<ListGroup> listGroups_;
    std::map<int, std::size_t> groupIndex_;  // the group a reader gave, to its index
    QHash<const QTextList*, int> listIndex_; // \ls: the list's group index + 1
    Props props_;
    std::vector<std::optional<Props>> formatProps_; // by the document's format index
    std::vector<bool> collectedFormats_;            // formats whose fonts and colours are in
    std::vector<bool> outlineLevels_ = std::vector<bool>(9); // levels the document uses
    QStringList keptFonts_;                                  // what kept groups name
    QVariantList keptColors_;
};

} // namespace nib::rtf
