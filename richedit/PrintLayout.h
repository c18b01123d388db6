#pragma once
// A document laid out for a print device in pages of the text body's size, kept for the
// pages of one job so that each page costs only its own drawing. A line that does not
// fit whole on a page starts the next one, and every line is drawn on exactly one page.

#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBlock>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace nib {

class PrintLayout {
public:
    // Lays out a copy of source for device (its resolution) in pages of body device pixels.
    PrintLayout(const QTextDocument& source, QPaintDevice* device, const QSize& body);
    ~PrintLayout();

    bool fits(const QPaintDevice* device, const QSize& body) const;
    // Draws the page that holds character start into rect (device pixels) and returns the
    // first character of the pages after it; with no painter it only measures. Returns
    // textLength() once the last page has been drawn, and start when rect takes nothing.
    int render(QPainter* painter, const QRect& rect, int start) const;
    int textLength() const { return length_; }
    int pageCount() const { return int(firstOfPage_.size()); }

private:
    struct Line {
        int first; // first character of the line
        int page;
    };
    struct Block {
        QTextBlock block;
        int firstPage, lastPage;
        QString marker; // a bullet drawn as text before the first line; empty for none
        bool visible;   // hidden text stays hidden
    };
    void drawPage(QPainter* painter, const QRect& rect, int page) const;
    void drawContinuedBlock(QPainter* painter, const Block& b, int page) const;
    void drawMarker(QPainter* painter, const Block& b) const;

    std::unique_ptr<QTextDocument> document_;
    const QPaintDevice* device_;
    QSize body_;
    int length_ = 0;
    std::vector<Line> lines_;      // in character order
    std::vector<Block> blocks_;    // in character order
    std::vector<int> firstOfPage_; // smallest first character on this page or a later one
};

} // namespace nib
