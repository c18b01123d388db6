#pragma once
// Writes a QTextDocument as RTF in the rich edit control's style: font and colour
// tables, \pard and one \par per paragraph, lists, tables, links and pictures.

#include <QHash>
#include <QRgb>
#include <QString>
#include <QTextCharFormat>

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

    void collect(const QTextFrame* frame);
    void collectFormat(const QTextCharFormat& f);
    void collectHidden(const QVariant& runs);
    int fontIndex(const QString& family);
    int colorIndex(const QBrush& brush);
    void writeHeader();
    void writeFrame(const QTextFrame* frame, int depth);
    void writeTable(const QTextTable* table, int depth);
    void writeBlock(const QTextBlock& block, int depth, std::string_view ending);
    void writeParagraphProps(const QTextBlock& block, int depth);
    void writeRuns(const QTextBlock& block);
    void writeProps(const QTextCharFormat& f);
    void writeText(QStringView text);
    void writeImage(const QTextImageFormat& f);
    void writeHidden(const QVariant& runs);
    void word(std::string_view w);
    void word(std::string_view w, long long value);

    const QTextDocument& doc_;
    std::string out_;
    QString defaultFamily_;
    int defaultHalfPoints_ = 24;
    std::vector<QString> fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<QRgb> colors_;
    QHash<QRgb, int> colorIndex_;
    std::vector<const QTextList*> lists_;
    QHash<const QTextList*, int> listIndex_;
    Props props_;
};

} // namespace nib::rtf
