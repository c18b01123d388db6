#pragma once
// One page as the engine drew it, in page pixels of the printer, kept to be drawn again
// on any device: the printer at the end of the page, or the preview at any zoom. Text
// is kept with its laid-out lines rather than as a picture, so it prints at full quality.

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

class QPainter;

namespace nib {

class PrintLayout;

class PageRecording {
public:
    void drawText(const QPoint& topLeft, const QFont& font, const QString& text);
    void drawLine(const QLine& line, int penWidth);
    void drawImage(const QRect& target, const QImage& image);
    // The lines of layout that fit in rect from character start.
    void drawBody(std::shared_ptr<const PrintLayout> layout, const QRect& rect, int start);

    // Draws the page on painter, whose coordinates are the printer's page pixels.
    void play(QPainter& painter) const;
    bool isEmpty() const { return items_.empty(); }

private:
    struct Text {
        QPoint topLeft;
        QFont font;
        QString text;
    };
    struct Line {
        QLine line;
        int penWidth = 0;
    };
    struct Image {
        QRect target;
        QImage image;
    };
    struct Body {
        std::shared_ptr<const PrintLayout> layout;
        QRect rect;
        int start = 0;
    };
    struct Player;
    std::vector<std::variant<Text, Line, Image, Body>> items_;
};

} // namespace nib
