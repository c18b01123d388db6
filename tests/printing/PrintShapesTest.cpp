// Documents of many shapes printed to PDF: every word of the document comes out once, in
// its order, list markers with it, and the header and footer are the only text added.
#include "PrintTestSupport.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <functional>

namespace nib::test {
namespace {

// Builds a document in the editor from numbered words w0001, w0002, ...
class Writer {
public:
    // The cursor is kept across calls and always stands after the last text inserted; count_ is
    // the number of the last word handed out.
    explicit Writer(TRichEdit98& editor) : doc_(*editor.document()), c_(&doc_) { editor.clear(); }
    // Numbering continues across calls, so a whole document holds w0001 to w<count> once each.
    // arg(++count_, 4, 10, '0') pads to four digits, turning 7 into "w0007". The test's pattern
    // accepts exactly four digits, so documents must stay under 10000 words.
    QString words(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("w%1").arg(++count_, 4, 10, QLatin1Char('0'));
        return out.join(QLatin1Char(' '));
    }
    void paragraph(int n, double points = 0) {
        // Only paragraphs after the first open a new block, so the document does not begin with an
        // empty block. The default block format carries no list, which is how paragraph() leaves a
        // list.
        if (!first_) c_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first_ = false;
        QTextCharFormat f;
        // A size of 0 keeps the document's default font size.
        if (points > 0) f.setFontPointSize(points);
        c_.insertText(words(n), f);
    }
    // createList turns the current block, the three-word lead paragraph, into item 1, and the loop
    // adds items - 1 more, so there are items markers in all.
    void list(QTextListFormat::Style style, int items) {
        paragraph(3);
        QTextListFormat f;
        f.setStyle(style);
        QTextList* list = c_.createList(f);
        for (int i = 1; i < items; ++i) {
            c_.insertBlock();
            // Items get 2 + i % 7 words: i = 1 gives 3, i = 6 gives 8, i = 7 gives 2.
            c_.insertText(words(2 + i % 7));
            list->add(c_.block());
        }
        // Both the new block and the explicit plain format keep the three closing words out of the
        // list, so they print without a marker.
        paragraph(0); // leaves the list
        QTextBlockFormat plain;
        c_.setBlockFormat(plain);
        c_.insertText(words(3));
    }
    void picture(QSize size) {
        // The picture is plain colour and holds no text, so the PDF text shows only the words
        // around it.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString name = QStringLiteral("img%1").arg(++pictures_);
        // The image is registered under the name imgN, and insertImage refers to it by that name.
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
        paragraph(2);
        c_.insertText(QStringLiteral(" "));
        c_.insertImage(name);
        c_.insertText(QStringLiteral(" ") + words(2));
    }
    // With one word per cell each row is one line of the extracted text.
    void table(int rows, int columns, int wordsPerCell = 1) {
        // Two words before the table and two after it frame the cell words in the extracted text.
        paragraph(2);
        QTextTableFormat f;
        f.setBorder(1);
        QTextTable* t = c_.insertTable(rows, columns, f);
        // With wordsPerCell above 1, the words in a cell cycle through 1, 2 and 3 times that
        // count: with 250, cell (0,0) gets 250 words, (0,1) gets 500 and (1,1) gets 750.
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col)
                t->cellAt(r, col).firstCursorPosition().insertText(
                    words(wordsPerCell == 1 ? 1 : wordsPerCell * (1 + (r + col) % 3)));
        // The cursor is moved past the table so the closing paragraph follows it instead of going
        // into the last cell.
        c_.movePosition(QTextCursor::End);
        paragraph(2);
    }
    int count() const { return count_; }

private:
    QTextDocument& doc_;
    QTextCursor c_;
    bool first_ = true;
    int count_ = 0;
    int pictures_ = 0;
};

// A shape names a case for messages, builds its document, and gives the list markers the printout
// should show.
struct Shape {
    const char* name;
    std::function<void(Writer&)> write;
    int bullets = 0;     // items of bullet lists
    int numbered = 0;    // items of numbered lists, numbered from 1 in one list
    bool inOrder = true; // side by side cells of many lines interleave in the extracted text
};

// Each shape is printed in both orientations with each of the three margin sets, so 7 shapes make
// 42 PDF files.
const Shape kShapes[] = {{"long paragraphs",
                          [](Writer& w) {
                              for (int i = 0; i < 4; ++i)
                                  w.paragraph(450);
                          }},
                         {"many short paragraphs",
                          [](Writer& w) {
                              for (int i = 0; i < 400; ++i)
                                  w.paragraph(1 + i % 3);
                          }},
                         {"mixed sizes",
                          [](Writer& w) {
                              const double sizes[] = {8, 24, 11, 40, 6, 16, 72, 10};
                              for (int i = 0; i < 48; ++i)
                                  w.paragraph(5 + (i * 7) % 40, sizes[i % 8]);
                          }},
                         {"lists",
                          [](Writer& w) {
                              // Seventy disc items and seventy decimal items, which the expected
                              // counts 70 and 70 below match.
                              w.list(QTextListFormat::ListDisc, 70);
                              w.list(QTextListFormat::ListDecimal, 70);
                          },
                          70, 70},
                         {"pictures",
                          [](Writer& w) {
                              w.picture({200, 150});
                              for (int i = 0; i < 3; ++i)
                                  w.paragraph(120);
                              w.picture({3000, 600}); // wider than any body
                              w.picture({300, 5000}); // taller than any body
                              w.picture({400, 700});
                              w.paragraph(200);
                          }},
                         {"tables",
                          [](Writer& w) {
                              w.paragraph(50);
                              w.table(120, 4);
                              w.paragraph(80);
                          }},
                         {"table rows longer than a page",
                          [](Writer& w) {
                              // Two columns of tall cells: pdftotext lays their lines side by
                              // side, so the words interleave and only the set of words is
                              // compared.
                              w.table(5, 2, 250);
                              w.paragraph(20);
                          },
                          0, 0, false}};

struct Margins {
    double top, bottom, left, right;
};
// Three margin sets: a usual one, a very tight one and a wide one. Their top margins differ, so
// the message names each set by its top margin.
const Margins kMargins[] = {{30, 25, 25, 15}, {6, 7, 6, 6}, {60, 50, 45, 40}};

class PrintShapes : public GuiTest {
protected:
    QApplication& app = application(); // before the printer and the widgets
    QPrinter printer{QPrinter::HighResolution};
    // One editor serves every case; each Writer clears it first.
    TRichEdit98 editor;
};

QStringList tokens(const QString& text) {
    // Splitting on runs of whitespace drops the column padding that -layout adds, leaving single
    // tokens.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

TEST_F(PrintShapes, EveryWordPrintsOnceInOrderWithItsListMarkers) {
    // A document word is "w" followed by exactly four digits; a decimal list marker is digits
    // followed by a dot, such as "12.".
    const QRegularExpression word(QStringLiteral("^w\\d{4}$"));
    const QRegularExpression number(QStringLiteral("^\\d+\\.$"));
    // Each combination writes its own numbered PDF, so no case reads another case's file.
    int file = 0;
    for (const Shape& shape : kShapes)
        for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
            for (const Margins& m : kMargins) {
                const std::string where =
                    std::string(shape.name) +
                    (orientation == QPageLayout::Portrait ? ", portrait" : ", landscape") +
                    ", top margin " + std::to_string(int(m.top));
                Writer w(editor);
                shape.write(w);
                ASSERT_GT(w.count(), 0) << where;

                // A fresh engine for each case on the fixture's shared printer; printToPdf gives
                // that printer a new output path each time.
                TRichPrinter engine(nullptr, &printer);
                engine.ShowProgress = false;
                engine.setOrientation(orientation);
                engine.setMarginTop(m.top);
                engine.setMarginBottom(m.bottom);
                engine.setMarginLeft(m.left);
                engine.setMarginRight(m.right);
                // The title "Titre" in the header and "Page N" in the footer are the only tokens
                // the scan accepts besides words and markers.
                engine.setTitle(QStringLiteral("Titre"));
                engine.Header = QStringLiteral("{$TITLE}");
                engine.Footer = QStringLiteral("Page {$PAGE}");
                const QString out = temp.path(QStringLiteral("shape%1.pdf").arg(++file));
                printToPdf(engine, out);
                // Printing starts at page 1, so page index p carries the footer "Page p+1".
                engine.PrintRichEdit(editor, 1);

                const QStringList pages = pdfPages(out);
                ASSERT_FALSE(pages.isEmpty()) << where;
                QStringList printed;
                int bullets = 0;
                std::vector<int> numbers;
                for (int p = 0; p < pages.size(); ++p) {
                    const QStringList t = tokens(pages[p]);
                    int footers = 0;
                    for (qsizetype i = 0; i < t.size(); ++i) {
                        // Each token is a document word, a bullet, a decimal marker, the footer
                        // (its two tokens taken together), or else it must be the title; any other
                        // text fails as added text.
                        if (word.match(t[i]).hasMatch())
                            printed << t[i];
                        else if (t[i] == QStringLiteral("\u2022"))
                            ++bullets;
                        else if (number.match(t[i]).hasMatch())
                            numbers.push_back(t[i].chopped(1).toInt());
                        else if (t[i] == QStringLiteral("Page") && i + 1 < t.size() &&
                                 t[i + 1] == QString::number(p + 1)) {
                            ++footers;
                            // Skips the number just matched so it is not taken as a stray token.
                            ++i;
                        } else
                            EXPECT_EQ(t[i], QStringLiteral("Titre")) << where << ", page " << p;
                    }
                    // Exactly one footer per page, carrying that page's own number, so the page
                    // numbers follow the page order.
                    EXPECT_EQ(footers, 1) << where << ", page " << p;
                }
                QStringList expected;
                for (int i = 1; i <= w.count(); ++i)
                    expected << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
                // The missing words are collected only for the failure message.
                QStringList missing;
                for (const QString& e : expected)
                    if (!printed.contains(e)) missing << e;
                // The count is checked first so that a failure names the words that never printed;
                // a word printed twice also makes the count differ.
                ASSERT_EQ(printed.size(), expected.size())
                    << where << ", missing: " << missing.join(QLatin1Char(' ')).toStdString();
                if (!shape.inOrder) {
                    printed.sort();
                    expected.sort();
                }
                // In order, the printed words must equal w0001 to w<count> one for one.
                EXPECT_EQ(printed, expected) << where;
                EXPECT_EQ(bullets, shape.bullets) << where;
                std::vector<int> expectedNumbers(shape.numbered);
                for (int i = 0; i < shape.numbered; ++i)
                    expectedNumbers[i] = i + 1;
                // Decimal markers must read 1 to numbered in order, so a list that restarts or
                // skips a number at a page break fails.
                EXPECT_EQ(numbers, expectedNumbers) << where;
            }
}

} // namespace
} // namespace nib::test
