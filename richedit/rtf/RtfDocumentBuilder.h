#pragma once
// Lays paragraphs, tables and lists into a QTextDocument as the reader meets them.
// Paragraphs open lazily, on their first content, so a final \par adds no empty line.

#include "richedit/rtf/RtfCharFormats.h"
#include "richedit/rtf/RtfState.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <QVariantList>

#include <map>
#include <string>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextList;
class QTextTable;
class QTextTableFormat;

namespace nib::rtf {

// Which list a paragraph belongs to: lists with the same key continue each other.
// An item at one level ends the numbering of the deeper levels of its group.
struct ListRef {
    std::string key; // empty: no list
    std::string group;
    int level = 0;
    QTextListFormat format;
    int leftTwips = 0; // the paragraph's indents: its own, else its level's
    int firstTwips = 0;
};

// The cells a row definition (\trowd) declares: each one's right boundary (\cellx) and
// which merge it belongs to (\clmgf, \clmrg, \clvmgf, \clvmrg before its \cellx).
struct RowCells {
    enum Merge : unsigned { First = 1, Next = 2, VerticalFirst = 4, VerticalNext = 8 };
    std::vector<int> rights;
    std::vector<unsigned> merges;
    unsigned pending = 0; // merge words read for the cell whose \cellx comes next

    void clear() { *this = RowCells{}; }
    void cell(int right) {
        rights.push_back(right);
        merges.push_back(pending);
        pending = 0;
    }
};

class DocumentBuilder {
public:
    // `doc` is empty.
    // rowsPerTablePart: rows of a long table per part, 0 to read tables whole.
    DocumentBuilder(QTextDocument& doc, int rowsPerTablePart);

    // Marker text is the number or bullet a producer printed before a list paragraph:
    // it is dropped when the paragraph becomes a real list, kept otherwise.
    // A format of id -1 is not one the reading's formats made.
    void text(const QString& text, const CharFormats::Made& format, const ParaState& para,
              bool marker = false);
    void image(const QTextImageFormat& format, const ParaState& para);
    // Hidden text: kept on the format of the next visible text, or of the paragraph's
    // end when none follows in the paragraph.
    void hidden(const QString& text, const QTextCharFormat& format);
    // A whole group written back unchanged: it rides with the text beside it as hidden
    // text does.
    void raw(const QByteArray& group);
    // A footnote's group and text, carried by the character before (its mark); without
    // one in the paragraph, a "*" is its mark.
    void footnote(const QByteArray& group, const QString& text, const QTextCharFormat& format,
                  const ParaState& para);
    void endParagraph(const ParaState& para, const ListRef& list);
    // declaredCells: how many cells the row's definition declares, 0 when not known.
    void endCell(int depth, const ParaState& para, const ListRef& list, int declaredCells = 0);
    void endRow(int depth, const RowCells& cells);
    void finish(const ParaState& para, const ListRef& list);

    bool paragraphOpen() const { return open_; }

private:
    // The table's grid is counted here: asking the table for its size or a cell after a
    // change makes it index all its cells again, which row by row costs the square of them.
    struct Table {
        QTextTable* table = nullptr;
        int row = 0;
        int column = 0;
        int rows = 1; // rows made, the ones after `row` still empty
        int columns = 1;
        bool nextCell = false;
        bool rowDone = false;
        bool widthsSet = false;
        std::vector<std::vector<unsigned>> merges; // per row read, per cell
    };

    void openParagraph(int depth);
    void closeParagraph(const ParaState& para, const ListRef& list);
    void setDepth(int depth);
    void openTable(const QTextTableFormat& format, int columns = 1);
    void closeTable();
    // Ends the long table's current part and starts the next, which goes on from it; the
    // first when the outermost table is about to start a row after a long enough part.
    void continueTable();
    void partIfDue();
    // Whether the table may go on in a new part after the row just read: a merge down
    // across the parts would be lost.
    bool endsPart(const Table& t) const;
    static void mergeCells(QTextTable& table, const std::vector<std::vector<unsigned>>& merges);
    void enterCell(Table& t);
    QTextCharFormat carryHidden(const QTextCharFormat& format);
    // Inserts text at the cursor, which moves past it.
    void insert(const QString& text, const QTextCharFormat& format, int id = -1);
    int formatIndex(const QTextCharFormat& format, int id);
    // The cursor, brought to where the text inserted last ends.
    QTextCursor& cursor();
    int position() const { return at_ >= 0 ? at_ : cursor_.position(); }
    void hiddenAtEnd(const QTextBlock& block);

    QTextDocument& doc_;
    const int rowsPerPart_;
    QTextCursor cursor_; // use cursor(): it lags behind the text inserted last
    int at_ = -1;        // where it should be, or -1 when it is there
    bool fresh_ = true;  // the cursor's block is empty and belongs to no paragraph yet
    bool open_ = false;
    QTextBlockFormat nextBlockFormat_; // what a new paragraph starts with
    QVariantList hidden_;              // hidden runs waiting for the text that carries them
    int markerStart_ = -1;
    int markerEnd_ = -1;
    std::vector<Table> tables_;
    std::vector<int> indices_; // the document's index of each format made, by its id
    std::map<std::string, QTextList*> lists_;
    std::map<std::string, std::map<int, std::string>> groups_; // group -> level -> key
    std::vector<std::string> openBulletLists_; // keys of bullet lists still going on
};

QTextBlockFormat blockFormatFor(const ParaState& para, const ListRef& list);

} // namespace nib::rtf
