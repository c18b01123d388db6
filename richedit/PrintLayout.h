#pragma once
// A document laid out for a print device at the width of the text body, kept for the
// pages of one job so that each page costs only its own drawing.

#include <QRect>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace nib {

class PrintLayout {
public:
    // Lays out a copy of source for device (its resolution) at width device pixels.
    PrintLayout(const QTextDocument& source, QPaintDevice* device, int width);
    ~PrintLayout();

    bool fits(const QPaintDevice* device, int width) const;
    // Draws the whole lines that fit in rect (device pixels), starting with the line that
    // holds character start, and returns the first character that did not fit; with no
    // painter it only measures. Returns textLength() once the end has been drawn.
    int render(QPainter* painter, const QRect& rect, int start) const;
    int textLength() const { return length_; }

private:
    struct Line {
        double top, bottom;
        int first; // first character of the line
    };
    std::unique_ptr<QTextDocument> document_;
    const QPaintDevice* device_;
    int width_;
    int length_;
    std::vector<Line> lines_;
};

} // namespace nib
