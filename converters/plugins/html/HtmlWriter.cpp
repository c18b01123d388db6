/*
 * Writes a QTextDocument as the body of an HTML page. Writer walks the root frame in document
 * order. Each block becomes a p, an h1 to h6 or an li, and each table becomes a table with spans;
 * other frames are walked as if their blocks were inline. Output accumulates in out_. The open_
 * stack holds the lists currently open in the HTML, and it is emptied before any frame or table,
 * at each cell's end, at each non-list block and at the end of the body. writeHtml wraps the body
 * in a page whose style uses the document's default font.
 */
#include "converters/plugins/html/HtmlWriter.h"

#include "converters/plugins/common/DocumentPictures.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <vector>

namespace nib::convkit {

namespace {

// Used for text and for attribute values such as link targets, font families and the title. U+2028
// becomes <br>. U+FFFC is dropped because pictures are written separately. Control characters
// other than tab and newline are dropped.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case 0x2028:
            out += QLatin1String("<br>");
            break;
        case 0xFFFC:
            break; // a picture's place holder
        default:
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') out += c;
        }
    }
    return out;
}

// Rounds to the nearest whole pixel: 36.6 gives "37px".
QString px(double layout) {
    return QString::number(std::lround(layout)) + QLatin1String("px");
}

// Every other style, including disc, circle, square and undefined, is written as ul.
bool isOrdered(QTextListFormat::Style s) {
    return s == QTextListFormat::ListDecimal || s == QTextListFormat::ListLowerAlpha ||
           s == QTextListFormat::ListUpperAlpha || s == QTextListFormat::ListLowerRoman ||
           s == QTextListFormat::ListUpperRoman;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : doc_(document) {}

    QString body() {
        frame(doc_.rootFrame());
        // Closes any lists left open by the document's last items.
        closeLists(0);
        return out_;
    }

private:
    void frame(const QTextFrame* f) {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                // Lists are closed before any child frame, so ul/ol tags never cross a table's
                // tags.
                closeLists(0);
                if (const auto* t = qobject_cast<const QTextTable*>(child))
                    table(t);
                else
                    frame(child);
            } else if (it.currentBlock().isValid()) {
                block(it.currentBlock());
            }
        }
    }

    void table(const QTextTable* t) {
        out_ += QLatin1String("<table>\n");
        for (int r = 0; r < t->rows(); ++r) {
            out_ += QLatin1String("<tr>");
            // A position covered by a span returns the spanning cell, whose row or column differ,
            // so only its top-left position writes a td. For example, a cell at (0,0) with
            // columnSpan 2 and rowSpan 2 writes one td at row 0; at row 1, cellAt(1,0) returns
            // that same cell, so nothing is written and c jumps from 0 to 2.
            for (int c = 0; c < t->columns();) {
                const QTextTableCell cell = t->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                if (cell.row() == r && cell.column() == c) {
                    out_ += QLatin1String("<td");
                    if (span > 1) out_ += QStringLiteral(" colspan=\"%1\"").arg(span);
                    if (cell.rowSpan() > 1)
                        out_ += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
                    out_ += QLatin1Char('>');
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (const auto* nested =
                                qobject_cast<const QTextTable*>(it.currentFrame())) {
                            closeLists(0);
                            table(nested);
                        } else if (it.currentBlock().isValid()) {
                            block(it.currentBlock());
                        }
                    }
                    // Any list opened inside the cell is closed before </td>.
                    closeLists(0);
                    out_ += QLatin1String("</td>");
                }
                c += span;
            }
            out_ += QLatin1String("</tr>\n");
        }
        out_ += QLatin1String("</table>\n");
    }

    // Lists open and close around their items by indent.
    void closeLists(int keep) {
        // Each open list also has an open li, so every close writes "</li>" and then the list's
        // end tag.
        while (int(open_.size()) > keep) {
            out_ += QLatin1String("</li>") + (isOrdered(open_.back()->format().style())
                                                  ? QLatin1String("</ol>\n")
                                                  : QLatin1String("</ul>\n"));
            open_.pop_back();
        }
    }

    void block(const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        QString style;
        // Only the horizontal bits are kept. Center is tested before right and justify, and left
        // alignment adds no style.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            style += QLatin1String("text-align:center;");
        else if (a & Qt::AlignRight)
            style += QLatin1String("text-align:right;");
        else if (a & Qt::AlignJustify)
            style += QLatin1String("text-align:justify;");
        if (QTextList* list = b.textList()) {
            // An indent below 1 counts as 1. Lists that are deeper, or at the same depth but
            // different, are closed one at a time. For example, with open_ = [A at 1, B at 2], an
            // item of A closes B and then ends A's previous li. An item of a new list C at 2
            // closes B but keeps A, so C opens inside A's open li.
            const int level = std::max(1, list->format().indent());
            while (!open_.empty() &&
                   (open_.back()->format().indent() > level ||
                    (open_.back()->format().indent() == level && open_.back() != list)))
                closeLists(int(open_.size()) - 1);
            if (!open_.empty() && open_.back() == list) {
                out_ += QLatin1String("</li>\n");
            } else {
                // A list without a style of its own has its printed markers in its text.
                const auto listStyle = list->format().style();
                out_ += isOrdered(listStyle) ? QLatin1String("<ol>\n")
                        : listStyle == QTextListFormat::ListStyleUndefined
                            ? QLatin1String("<ul style=\"list-style-type:none\">\n")
                            : QLatin1String("<ul>\n");
                open_.push_back(list);
            }
            // The li is left open; the next item of the same list, or closeLists, ends it. List
            // items carry only alignment, not margins or text indent.
            out_ += QLatin1String("<li") +
                    (style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style)) +
                    QLatin1Char('>') + inlines(b);
            return;
        }
        closeLists(0);
        // Margins are written only when positive. A text indent is written when nonzero, negative
        // ones included.
        if (f.leftMargin() > 0) style += QLatin1String("margin-left:") + px(f.leftMargin()) + ';';
        if (f.rightMargin() > 0)
            style += QLatin1String("margin-right:") + px(f.rightMargin()) + ';';
        if (f.textIndent() != 0) style += QLatin1String("text-indent:") + px(f.textIndent()) + ';';
        const int level = f.headingLevel();
        const QString tag =
            level >= 1 && level <= 6 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
        out_ += QLatin1Char('<') + tag +
                (style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style)) +
                QLatin1Char('>') + inlines(b) + QLatin1String("</") + tag + QLatin1String(">\n");
    }

    QString inlines(const QTextBlock& b) {
        QString out;
        QString href;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat c = fragment.charFormat();
            const QString link = c.isAnchor() ? c.anchorHref() : QString();
            // Consecutive fragments with the same href share one a element. A change of href
            // closes the previous link and opens the next one.
            if (link != href) {
                if (!href.isEmpty()) out += QLatin1String("</a>");
                if (!link.isEmpty()) out += QStringLiteral("<a href=\"%1\">").arg(escaped(link));
                href = link;
            }
            if (c.isImageFormat()) {
                const QTextImageFormat image = c.toImageFormat();
                const QString source = pictureDataUrl(doc_, image);
                // A picture with no data URL is left out; the link state has already been updated.
                if (source.isEmpty()) continue;
                QString size;
                if (image.width() > 0)
                    size += QStringLiteral(" width=\"%1\"").arg(std::lround(image.width()));
                if (image.height() > 0)
                    size += QStringLiteral(" height=\"%1\"").arg(std::lround(image.height()));
                // A fragment can hold several consecutive U+FFFC characters sharing one image
                // format: one img is written for each. Width and height are written only when
                // positive, rounded.
                for (int i = 0; i < fragment.length(); ++i)
                    out += QStringLiteral("<img src=\"%1\" alt=\"\"%2>").arg(source, size);
                continue;
            }
            out += styled(escaped(fragment.text()), c);
        }
        if (!href.isEmpty()) out += QLatin1String("</a>");
        return out;
    }

    static QString styled(QString text, const QTextCharFormat& c) {
        // Empty text, for example a fragment that held only U+FFFC, gets no elements.
        if (text.isEmpty()) return text;
        QString style;
        const QStringList families = c.fontFamilies().toStringList();
        // Only the first font family is written.
        if (!families.isEmpty() && !families.front().isEmpty())
            style += QStringLiteral("font-family:'%1';").arg(escaped(families.front()));
        if (c.hasProperty(QTextFormat::FontPointSize) && c.fontPointSize() > 0)
            style += QStringLiteral("font-size:%1pt;").arg(c.fontPointSize());
        // A link's colour and underline are left to the page's default link look.
        if (c.foreground().style() != Qt::NoBrush && !c.isAnchor())
            style += QStringLiteral("color:%1;").arg(c.foreground().color().name());
        if (c.background().style() != Qt::NoBrush)
            style += QStringLiteral("background-color:%1;").arg(c.background().color().name());
        // The span is innermost, then sup or sub, s, u and em, with strong outermost. So bold
        // italic text gives <strong><em>text</em></strong>.
        if (!style.isEmpty())
            text = QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
        if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            text = QLatin1String("<sup>") + text + QLatin1String("</sup>");
        else if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
            text = QLatin1String("<sub>") + text + QLatin1String("</sub>");
        if (c.fontStrikeOut()) text = QLatin1String("<s>") + text + QLatin1String("</s>");
        if (c.fontUnderline() && !c.isAnchor())
            text = QLatin1String("<u>") + text + QLatin1String("</u>");
        if (c.fontItalic()) text = QLatin1String("<em>") + text + QLatin1String("</em>");
        // Weights from DemiBold upward count as bold.
        if (c.fontWeight() >= QFont::DemiBold)
            text = QLatin1String("<strong>") + text + QLatin1String("</strong>");
        return text;
    }

    // A reference: a Writer must not outlive the document it writes.
    const QTextDocument& doc_;
    QString out_;
    // Lists whose start tag and last li are still open, innermost last.
    std::vector<QTextList*> open_;
};

} // namespace

QString writeHtml(const QTextDocument& document, const QString& title) {
    const QFont font = document.defaultFont();
    // A default font with no family falls back to sans-serif; otherwise the family is quoted.
    const QString family = font.family().isEmpty()
                               ? QStringLiteral("sans-serif")
                               : QLatin1Char('\'') + escaped(font.family()) + QLatin1Char('\'');
    // The pre-wrap rule keeps the spaces and tabs that escaped passes through. The font size falls
    // back to 12pt when the default font has no positive point size, as with a font sized in
    // pixels.
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n<style>\nbody { font-family: %2; font-size: %3pt; "
                          "}\np, li, h1, h2, h3, h4, h5, h6, td { white-space: pre-wrap; }\ntable "
                          "{ border-collapse: collapse; }\n"
                          "td { border: 1px solid; padding: 2px 4px; vertical-align: top; }\n"
                          "td > p { margin: 0; }\n</style>\n</head>\n<body>\n%4</body>\n</html>\n")
        .arg(escaped(title), family,
             QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 12),
             Writer(document).body());
}

} // namespace nib::convkit
