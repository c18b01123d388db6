#include "richedit/PrintLayout.h"

#include "richedit/EditorDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

namespace nib {

namespace {

// Bullets are printed as characters, so that the printed file carries them as text.
QString bulletText(int style) {
    switch (style) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return {};
    }
}

// Takes the bullet lists' own drawing away (a filled shape) and returns the character
// each of their items prints instead.
std::map<const QTextList*, QString> takeBullets(QTextDocument& doc) {
    std::map<const QTextList*, QString> bullets;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (QTextList* list = block.textList(); list && !bullets.count(list)) {
            bullets[list] = bulletText(list->format().style());
            if (!bullets[list].isEmpty()) {
                QTextListFormat f = list->format();
                f.setStyle(QTextListFormat::ListStyleUndefined);
                list->setFormat(f);
            }
        }
    return bullets;
}

// Sizes in screen pixels (the window's font, which text without a size of its own
// takes) keep the size they have on screen; in a printer's pixels they would be tiny.
constexpr double kScreenDpi = 96;

QFont inPoints(QFont font) {
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / kScreenDpi);
    return font;
}

// The picture's size, in pixels at 96 per inch, shrunk to fit in maxSize keeping its
// proportions; nothing when it fits already.
std::optional<QSizeF> shrunkPicture(const QTextDocument& doc, const QTextImageFormat& format,
                                    const QSizeF& maxSize) {
    QSizeF size(format.width(), format.height());
    if (size.width() <= 0 || size.height() <= 0) {
        const QVariant res = doc.resource(QTextDocument::ImageResource, format.name());
        const QSizeF natural =
            res.canConvert<QImage>() ? QSizeF(res.value<QImage>().size()) : QSizeF();
        if (size.width() <= 0) size.setWidth(natural.width());
        if (size.height() <= 0) size.setHeight(natural.height());
    }
    if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
    const double scale =
        std::min({1.0, maxSize.width() / size.width(), maxSize.height() / size.height()});
    if (scale >= 1.0) return std::nullopt;
    return size * scale;
}

// Formats that print otherwise than they show. A picture larger than the body is shrunk
// to fit on a page: cut at the body's edge it would lose its part beyond, and a line
// taller than a page stays where it starts, the text on it falling below the page; a
// tenth of the height is left for the text that shares the picture's line.
void adaptFormats(QTextDocument& doc, QPaintDevice* device, const QSize& body) {
    doc.setDefaultFont(inPoints(doc.defaultFont()));
    const QSizeF maxPicture(body.width() * kScreenDpi / std::max(1, device->logicalDpiX()),
                            0.9 * body.height() * kScreenDpi / std::max(1, device->logicalDpiY()));
    struct Edit {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Edit> edits;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            if (format.hasProperty(QTextFormat::FontPixelSize) &&
                !format.hasProperty(QTextFormat::FontPointSize)) {
                format.setFontPointSize(format.intProperty(QTextFormat::FontPixelSize) * 72.0 /
                                        kScreenDpi);
                format.clearProperty(QTextFormat::FontPixelSize);
                changed = true;
            }
            if (format.isImageFormat())
                if (const auto size = shrunkPicture(doc, format.toImageFormat(), maxPicture)) {
                    QTextImageFormat image = format.toImageFormat();
                    image.setWidth(size->width());
                    image.setHeight(size->height());
                    format = image;
                    changed = true;
                }
            if (changed)
                edits.push_back(
                    {fragment.position(), fragment.position() + fragment.length(), format});
        }
    for (const Edit& e : edits) {
        QTextCursor c(&doc);
        c.setPosition(e.from);
        c.setPosition(e.to, QTextCursor::KeepAnchor);
        c.setCharFormat(e.format);
    }
}

// Lines are placed by the layout so that none crosses a page's foot; a tiny allowance
// keeps a line that starts exactly on a page's top on that page.
int pageOf(double top, int pageHeight) {
    return std::max(0, int(std::floor((top + 0.01) / pageHeight)));
}

} // namespace

PrintLayout::PrintLayout(const QTextDocument& source, QPaintDevice* device, const QSize& body)
    : document_(EditorDocument::copyOf(source)), device_(device), body_(body) {
    QTextDocument& doc = *document_;
    doc.setDefaultFont(source.defaultFont());
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // as the editor wraps
    doc.setDefaultTextOption(option);
    const auto bullets = takeBullets(doc);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    layout->setPaintDevice(device);
    adaptFormats(doc, device, body);
    const int pageHeight = std::max(1, body.height());
    doc.setPageSize(QSizeF(std::max(1, body.width()), pageHeight));
    length_ = std::max(0, doc.characterCount() - 1);

    int pages = 1;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Block b{block, INT_MAX, -1, {}, block.isVisible()};
        if (const QTextList* list = block.textList(); list && list->itemNumber(block) >= 0)
            if (auto it = bullets.find(list); it != bullets.end()) b.marker = it->second;
        const double top = layout->blockBoundingRect(block).top(); // lays the block out
        const QTextLayout* lines = block.layout();
        if (b.visible) {
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int page = pageOf(top + line.y(), pageHeight);
                lines_.push_back({block.position() + line.textStart(), page});
                b.firstPage = std::min(b.firstPage, page);
                b.lastPage = std::max(b.lastPage, page);
                pages = std::max(pages, page + 1);
            }
        }
        blocks_.push_back(b);
    }

    // The first character of each page and the pages after it: in a table a row's later
    // cells come after its first cell's lines on the next page.
    firstOfPage_.assign(pages, INT_MAX);
    for (const Line& line : lines_)
        firstOfPage_[line.page] = std::min(firstOfPage_[line.page], line.first);
    for (int p = pages - 2; p >= 0; --p)
        firstOfPage_[p] = std::min(firstOfPage_[p], firstOfPage_[p + 1]);
    for (int& first : firstOfPage_)
        if (first == INT_MAX) first = length_;
}

PrintLayout::~PrintLayout() = default;

bool PrintLayout::fits(const QPaintDevice* device, const QSize& body) const {
    return device == device_ && body == body_;
}

int PrintLayout::render(QPainter* painter, const QRect& rect, int start) const {
    if (rect.width() <= 0 || rect.height() <= 0) return start;
    int page = 0;
    auto after = std::upper_bound(lines_.begin(), lines_.end(), start,
                                  [](int pos, const Line& l) { return pos < l.first; });
    if (after != lines_.begin()) page = std::prev(after)->page;
    const int next = page + 1 < pageCount() ? firstOfPage_[page + 1] : length_;
    if (painter) drawPage(painter, rect, page);
    return next;
}

void PrintLayout::drawPage(QPainter* painter, const QRect& rect, int page) const {
    const double top = double(page) * body_.height();
    // The margins round the body belong to the page too: markers and hanging indents
    // reach into the left one.
    const QRectF area(-rect.left(), top, body_.width() + 2.0 * rect.left(), body_.height());
    painter->save();
    painter->translate(rect.left(), rect.top() - top);
    painter->setClipRect(area, Qt::IntersectClip);

    // The layout draws, with its tables, borders and backgrounds, the blocks that start on
    // this page. It would also draw the line before a clipped area, so a block that began
    // on an earlier page is hidden from it and its lines on this page are drawn here.
    for (const Block& b : blocks_) {
        QTextBlock block = b.block;
        block.setVisible(b.visible && b.firstPage == page);
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area.adjusted(0, 0, 0, -0.5); // a line starting on the next page stays off
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(painter, context);
    for (const Block& b : blocks_) {
        QTextBlock block = b.block;
        block.setVisible(b.visible);
        if (!b.visible) continue;
        if (b.firstPage < page && page <= b.lastPage) drawContinuedBlock(painter, b, page);
        if (b.firstPage == page && !b.marker.isEmpty()) drawMarker(painter, b);
    }
    painter->restore();
}

void PrintLayout::drawContinuedBlock(QPainter* painter, const Block& b, int page) const {
    const QRectF box = document_->documentLayout()->blockBoundingRect(b.block);
    const QBrush background = b.block.blockFormat().background();
    if (background.style() != Qt::NoBrush) {
        const QRectF pageBand(box.left(), double(page) * body_.height(), box.width(),
                              body_.height());
        painter->fillRect(box & pageBand, background);
    }
    painter->setPen(Qt::black);
    const QTextLayout* lines = b.block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (pageOf(box.top() + line.y(), body_.height()) == page) line.draw(painter, box.topLeft());
    }
}

// Where and how the layout draws a numbered item's label, with the bullet's character.
void PrintLayout::drawMarker(QPainter* painter, const Block& b) const {
    const QTextLayout* lines = b.block.layout();
    const QRectF box = document_->documentLayout()->blockBoundingRect(b.block);
    const QTextCharFormat format = QTextCursor(b.block).charFormat();
    QPaintDevice* device = document_->documentLayout()->paintDevice();
    // Text without a size of its own takes the document's font, and so does its bullet.
    const QFont font(format.font().resolve(document_->defaultFont()), device);
    const QFontMetricsF metrics(font, device);
    const QRectF first = lines->lineAt(0).naturalTextRect();
    const bool rtl = b.block.textDirection() == Qt::RightToLeft;
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    const double width = metrics.horizontalAdvance(b.marker);
    const double x = box.left() + (rtl ? first.right() + space : first.left() - space - width);

    QTextLayout label(b.marker, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(b.block.textDirection());
    label.setTextOption(option);
    label.beginLayout();
    QTextLine line = label.createLine();
    if (line.isValid()) line.setLeadingIncluded(true);
    label.endLayout();
    const QBrush foreground = format.foreground();
    painter->save();
    painter->setPen(foreground.style() == Qt::NoBrush ? QPen(Qt::black) : QPen(foreground, 0));
    label.draw(painter, QPointF(x, box.top() + first.top()));
    painter->restore();
}

} // namespace nib
