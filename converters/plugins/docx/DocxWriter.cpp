/*
 * Serializes a rich-text document into a Word (Office Open XML) package held in memory. A one-shot
 * Writer walks the root frame and builds the body of word/document.xml. On the way it records each
 * picture, external link and list it meets in its own members. Only after that walk does it
 * produce the style, numbering and relationship parts from those records, then zips them with the
 * content-type table and the PNG media. The walk must therefore finish before the parts that read
 * the records are generated.
 */
#include "converters/plugins/docx/DocxWriter.h"

#include "converters/plugins/common/DocumentPictures.h"
#include "converters/plugins/common/ZipWriter.h"
#include "richedit/CharFormat.h"

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nib::convkit {

namespace {

// English Metric Units per typographic point (914400 per inch divided by 72), the unit DrawingML
// extents are given in.
constexpr double EmuPerPoint = 12700.0;

// Namespace URI bound to the w: prefix in every WordprocessingML part written here.
const char* const WNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Bound to the r: prefix, and also used as the prefix of every relationship Type URI, e.g. RNs +
// "/image".
const char* const RNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Escapes text for element content and for double-quoted attribute values; the apostrophe is left
// as is because every attribute here uses double quotes. The output can be shorter than the input,
// since dropped control characters leave no trace.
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
        default:
            // XML 1.0 has no place for other control characters.
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') out += c;
        }
    }
    return out;
}

// Twips are twentieths of a point, the unit Word uses for indents, widths and page geometry; the
// conversion from layout units is done by layoutToTwips.
QString twipsOf(double layout) {
    return QString::number(layoutToTwips(layout));
}

// QColor::name() yields "#rrggbb", so an opaque red becomes "FF0000"; alpha is not carried over.
QString hexOf(const QColor& c) {
    return c.name().mid(1).toUpper();
}

// Holds a reference to the document and accumulates media, relationships and list registrations
// while writing; meant for a single package() call.
class Writer {
public:
    explicit Writer(const QTextDocument& document) : doc_(document) {}

    // The body is rendered first because frame() fills media_, relations_ and lists_, which
    // styles(), numbering() and relationships() read afterwards.
    QByteArray package() {
        QString body;
        frame(doc_.rootFrame(), body);
        // Word wants the body to end with a paragraph, not a table.
        body += QLatin1String("<w:p/>");
        const QString document =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<w:document xmlns:w=\"%1\" xmlns:r=\"%2\" "
                           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
                           "wordprocessingDrawing\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                           "<w:body>%3<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                           "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1417\" "
                           "w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                           "</w:sectPr></w:body></w:document>")
                .arg(QLatin1String(WNs), QLatin1String(RNs), body);
        // Only the media entries pass the extra true argument to ZipWriter::add; the XML parts use
        // its default.
        ZipWriter zip;
        zip.add(QStringLiteral("[Content_Types].xml"), contentTypes().toUtf8());
        zip.add(QStringLiteral("_rels/.rels"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                    "relationships\"><Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
        zip.add(QStringLiteral("word/document.xml"), document.toUtf8());
        zip.add(QStringLiteral("word/styles.xml"), styles().toUtf8());
        zip.add(QStringLiteral("word/numbering.xml"), numbering().toUtf8());
        zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships().toUtf8());
        for (const Media& m : media_)
            zip.add(QStringLiteral("word/") + m.name, m.png, true);
        return zip.finish();
    }

private:
    // One embedded picture: its path inside word/ and its encoded bytes.
    struct Media {
        QString name; // media/imageN.png
        QByteArray png;
    };

    // Tables get their own markup; any other child frame is flattened by recursing into it, so its
    // blocks become ordinary body paragraphs in document order.
    void frame(const QTextFrame* f, QString& out) {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* t = qobject_cast<const QTextTable*>(child))
                    table(t, out);
                else
                    frame(child, out);
            } else if (it.currentBlock().isValid()) {
                paragraph(it.currentBlock(), out);
            }
        }
    }

    // Every table gets single thin borders on all edges and inner lines, and equal-width grid
    // columns.
    void table(const QTextTable* t, QString& out) {
        out +=
            QLatin1String("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
                          "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                          "</w:tblBorders></w:tblPr><w:tblGrid>");
        // The width is shared out from 9000 twips with a floor of 400: 4 columns give 2250 each,
        // while 30 columns would give 300 and are raised to 400. The max(1, …) guards against
        // dividing by zero when there are no columns.
        const int columnTwips = std::max(400, 9000 / std::max(1, t->columns()));
        for (int c = 0; c < t->columns(); ++c)
            out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(columnTwips);
        out += QLatin1String("</w:tblGrid>");
        for (int r = 0; r < t->rows(); ++r) {
            out += QLatin1String("<w:tr>");
            // The column index advances by the cell's span, so the columns covered by a
            // horizontally merged cell produce no extra w:tc.
            for (int c = 0; c < t->columns();) {
                // In a row covered by a vertical span, cellAt returns the spanning cell, whose
                // row() lies above r; that is how continuation rows are detected below.
                const QTextTableCell cell = t->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                out += QLatin1String("<w:tc><w:tcPr>");
                out += QStringLiteral("<w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(columnTwips * span);
                if (span > 1) out += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
                // A cell spanning rows 0–2 is written as "restart" in row 0 and as a bare vMerge
                // in rows 1 and 2. Its gridSpan repeats in each of those rows, so the grid stays
                // aligned.
                if (cell.rowSpan() > 1)
                    out += cell.row() == r ? QLatin1String("<w:vMerge w:val=\"restart\"/>")
                                           : QLatin1String("<w:vMerge/>");
                out += QLatin1String("</w:tcPr>");
                // Content is written only once, in the cell's first row; continuation rows get
                // just the empty paragraph a cell needs.
                if (cell.row() == r) {
                    QString content;
                    // Only nested tables and blocks are taken from a cell; the iterator's block is
                    // invalid while it is on a frame.
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (const auto* nested = qobject_cast<const QTextTable*>(it.currentFrame()))
                            table(nested, content);
                        else if (it.currentBlock().isValid())
                            paragraph(it.currentBlock(), content);
                    }
                    // A cell ends with a paragraph.
                    if (!content.endsWith(QLatin1String("</w:p>")) &&
                        !content.endsWith(QLatin1String("<w:p/>")))
                        content += QLatin1String("<w:p/>");
                    out += content;
                } else {
                    out += QLatin1String("<w:p/>");
                }
                out += QLatin1String("</w:tc>");
                c += span;
            }
            out += QLatin1String("</w:tr>");
        }
        out += QLatin1String("</w:tbl>");
    }

    // The children of w:pPr are appended as pStyle, numPr, ind, jc, the order the schema's
    // sequence requires.
    void paragraph(const QTextBlock& block, QString& out) {
        const QTextBlockFormat f = block.blockFormat();
        out += QLatin1String("<w:p><w:pPr>");
        // Levels 1 to 6 map onto the HeadingN styles that styles() defines; other values add no
        // style reference.
        if (f.headingLevel() >= 1 && f.headingLevel() <= 6)
            out += QStringLiteral("<w:pStyle w:val=\"Heading%1\"/>").arg(f.headingLevel());
        if (QTextList* list = block.textList()) {
            // Qt list indents start at 1, so indent 1 gives ilvl 0. The result is clamped to the
            // nine levels numbering() defines: indent 0 stays at 0, indent 12 becomes 8.
            out +=
                QStringLiteral("<w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"%2\"/></w:numPr>")
                    .arg(std::clamp(list->format().indent() - 1, 0, 8))
                    .arg(numIdOf(list));
        }
        // Only positive margins are kept; zero or negative left and right margins are not written.
        const QString left = f.leftMargin() > 0 ? twipsOf(f.leftMargin()) : QString();
        const QString right = f.rightMargin() > 0 ? twipsOf(f.rightMargin()) : QString();
        const double indent = f.textIndent();
        // List paragraphs skip w:ind because their indent comes from the numbering level
        // definition. A positive text indent becomes firstLine and a negative one becomes hanging,
        // by its magnitude.
        if (!block.textList() && (!left.isEmpty() || !right.isEmpty() || indent != 0)) {
            out += QLatin1String("<w:ind");
            if (!left.isEmpty()) out += QStringLiteral(" w:left=\"%1\"").arg(left);
            if (!right.isEmpty()) out += QStringLiteral(" w:right=\"%1\"").arg(right);
            if (indent > 0) out += QStringLiteral(" w:firstLine=\"%1\"").arg(twipsOf(indent));
            if (indent < 0) out += QStringLiteral(" w:hanging=\"%1\"").arg(twipsOf(-indent));
            out += QLatin1String("/>");
        }
        // Left and leading alignment write no w:jc, leaving Word's left default. Center is tested
        // first, so a mask with several horizontal bits resolves center, then right, then justify.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += QLatin1String("<w:jc w:val=\"center\"/>");
        else if (a & Qt::AlignRight)
            out += QLatin1String("<w:jc w:val=\"right\"/>");
        else if (a & Qt::AlignJustify)
            out += QLatin1String("<w:jc w:val=\"both\"/>");
        out += QLatin1String("</w:pPr>");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat c = fragment.charFormat();
            QString run;
            if (c.isImageFormat())
                run = picture(c.toImageFormat(), fragment.length());
            else
                run = textRun(fragment.text(), c);
            // Only non-empty hrefs that are not in-document "#" anchors become w:hyperlink with an
            // external relationship; other anchors keep their run but lose the link.
            if (c.isAnchor() && !c.anchorHref().isEmpty() && !c.anchorHref().startsWith('#'))
                out += QStringLiteral("<w:hyperlink r:id=\"%1\">%2</w:hyperlink>")
                           .arg(linkIdOf(c.anchorHref()), run);
            else
                out += run;
        }
        out += QLatin1String("</w:p>");
    }

    // Properties appear in the schema's sequence for w:rPr (fonts, bold, italic, strike, colour,
    // size, underline, shading, vertical alignment); moving one can make the part invalid.
    QString runProperties(const QTextCharFormat& c) {
        QString p;
        const QStringList families = c.fontFamilies().toStringList();
        // Only the first font family is written, and it is used for the ASCII, high-ANSI and
        // complex-script slots alike.
        if (!families.isEmpty() && !families.front().isEmpty())
            p += QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>")
                     .arg(escaped(families.front()));
        // Any weight from DemiBold up is written as plain bold, since w:b has no weight levels.
        if (c.fontWeight() >= QFont::DemiBold) p += QLatin1String("<w:b/>");
        if (c.fontItalic()) p += QLatin1String("<w:i/>");
        if (c.fontStrikeOut()) p += QLatin1String("<w:strike/>");
        if (c.foreground().style() != Qt::NoBrush)
            p += QStringLiteral("<w:color w:val=\"%1\"/>").arg(hexOf(c.foreground().color()));
        // The size is in half-points, e.g. 10.5 pt gives 21, clamped to 2–3276. A size that was
        // never set is skipped, so the docDefaults size from styles() applies.
        if (c.hasProperty(QTextFormat::FontPointSize) && c.fontPointSize() > 0)
            p += QStringLiteral("<w:sz w:val=\"%1\"/>")
                     .arg(std::clamp(int(std::lround(c.fontPointSize() * 2)), 2, 3276));
        // Anchors are always underlined, whether or not their format asks for it.
        if (c.fontUnderline() || c.isAnchor()) p += QLatin1String("<w:u w:val=\"single\"/>");
        if (c.background().style() != Qt::NoBrush)
            p += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                     .arg(hexOf(c.background().color()));
        if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            p += QLatin1String("<w:vertAlign w:val=\"superscript\"/>");
        else if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
            p += QLatin1String("<w:vertAlign w:val=\"subscript\"/>");
        // A format with nothing to say yields an empty string, so no empty w:rPr is written.
        return p.isEmpty() ? p : QLatin1String("<w:rPr>") + p + QLatin1String("</w:rPr>");
    }

    // The text is cut into w:t pieces at each tab and break, e.g. "a\tb" becomes
    // <w:t>a</w:t><w:tab/><w:t>b</w:t>. xml:space="preserve" keeps leading and trailing spaces in
    // each piece.
    QString textRun(const QString& text, const QTextCharFormat& c) {
        QString out = QLatin1String("<w:r>") + runProperties(c);
        QString pending;
        const auto flush = [&] {
            if (pending.isEmpty()) return;
            out += QLatin1String("<w:t xml:space=\"preserve\">") + escaped(pending) +
                   QLatin1String("</w:t>");
            pending.clear();
        };
        for (const QChar ch : text) {
            if (ch == u'\t') {
                flush();
                out += QLatin1String("<w:tab/>");
            } else if (ch == QChar::LineSeparator || ch == u'\n' ||
                       ch == QChar::ParagraphSeparator) {
                flush();
                out += QLatin1String("<w:br/>");
            } else if (ch == QChar::ObjectReplacementCharacter) {
                continue;
            } else {
                pending += ch;
            }
        }
        flush();
        return out + QLatin1String("</w:r>");
    }

    // Returns an empty string, adding no media and no relationship, when the image cannot be
    // encoded as PNG. Otherwise n, one more than the media count, names the file, the relationship
    // id and the drawing ids together.
    QString picture(const QTextImageFormat& f, int count) {
        const QImage image = pictureImage(doc_, f);
        const QByteArray png = pngOf(image);
        if (png.isEmpty()) return {};
        const int n = int(media_.size()) + 1;
        media_.push_back({QStringLiteral("media/image%1.png").arg(n), png});
        const QString id = QStringLiteral("rIdImage%1").arg(n);
        relations_ += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/image\" Target=\"%3\"/>")
                          .arg(id, QLatin1String(RNs), media_.back().name);
        // Shown at the size the document gives it, else at 96 pixels per inch.
        const double widthPt = (f.width() > 0 ? f.width() : image.width()) / kLayoutUnitsPerPoint;
        const double heightPt =
            (f.height() > 0 ? f.height() : image.height()) / kLayoutUnitsPerPoint;
        // Points become EMUs, so a 72-point-wide picture gets cx 914400.
        const qint64 cx = std::llround(widthPt * EmuPerPoint);
        const qint64 cy = std::llround(heightPt * EmuPerPoint);
        QString one =
            QStringLiteral(
                "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Image %3\"/>"
                "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                "picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"image%3.png\"/>"
                "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%4\"/>"
                "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
                "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
                .arg(cx)
                .arg(cy)
                .arg(n)
                .arg(id);
        // A fragment of length count stands for that many adjacent copies of the same image, so
        // the drawing is repeated count times. All copies share one media file and relationship,
        // and at least one is written.
        QString all;
        for (int i = 0; i < std::max(1, count); ++i)
            all += one;
        return all;
    }

    // Links are deduplicated by href: the first distinct href gets rIdLink1, the next rIdLink2. A
    // repeated href reuses its id without adding a second relationship.
    QString linkIdOf(const QString& href) {
        if (const auto it = links_.constFind(href); it != links_.constEnd()) return *it;
        const QString id = QStringLiteral("rIdLink%1").arg(links_.size() + 1);
        links_.insert(href, id);
        relations_ += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/hyperlink\" "
                                     "Target=\"%3\" TargetMode=\"External\"/>")
                          .arg(id, QLatin1String(RNs), escaped(href));
        return id;
    }

    // Lists are keyed by pointer, so each QTextList gets one numId no matter how many paragraphs
    // use it. The id is its 1-based position in lists_, which numbering() relies on to pair the id
    // with the stored style.
    int numIdOf(QTextList* list) {
        if (const auto it = numIds_.constFind(list); it != numIds_.constEnd()) return *it;
        const int id = int(lists_.size()) + 1;
        numIds_.insert(list, id);
        lists_.push_back(list->format().style());
        return id;
    }

    // Only PNG is given a media content type, which matches pngOf being the sole encoder used for
    // pictures.
    QString contentTypes() const {
        return QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
            "</Types>");
    }

    // The fixed styles and numbering entries use ids that cannot collide with the rIdImage and
    // rIdLink ids gathered in relations_.
    QString relationships() const {
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rIdStyles\" Type=\"%1/styles\" "
                   "Target=\"styles.xml\"/><Relationship Id=\"rIdNumbering\" "
                   "Type=\"%1/numbering\" Target=\"numbering.xml\"/>")
                   .arg(QLatin1String(RNs)) +
               relations_ + QLatin1String("</Relationships>");
    }

    // If the default font's size is not in points, pointSizeF() is not positive and 11 pt is used
    // instead. That size is written in half-points, like every w:sz here.
    QString styles() const {
        const QFont font = doc_.defaultFont();
        const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 11;
        QString s =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<w:styles xmlns:w=\"%1\"><w:docDefaults><w:rPrDefault><w:rPr>"
                           "<w:rFonts w:ascii=\"%2\" w:hAnsi=\"%2\" w:cs=\"%2\"/>"
                           "<w:sz w:val=\"%3\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                           "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>")
                .arg(QLatin1String(WNs), escaped(font.family()))
                .arg(int(std::lround(size * 2)));
        // Point sizes of headings 1 to 6, written doubled as half-points. outlineLvl is level - 1
        // because outline levels count from 0.
        static const int sizes[] = {20, 16, 14, 13, 12, 12};
        for (int level = 1; level <= 6; ++level)
            s += QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading%1\">"
                                "<w:name w:val=\"heading %1\"/><w:basedOn w:val=\"Normal\"/>"
                                "<w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
                                "<w:spacing w:before=\"240\" w:after=\"60\"/>"
                                "<w:outlineLvl w:val=\"%2\"/></w:pPr><w:rPr><w:b/>"
                                "<w:sz w:val=\"%3\"/></w:rPr></w:style>")
                     .arg(level)
                     .arg(level - 1)
                     .arg(sizes[level - 1] * 2);
        return s + QLatin1String("</w:styles>");
    }

    // All w:abstractNum entries are gathered before any w:num entry, since the schema puts every
    // abstractNum ahead of the nums; that is why the two strings are built apart.
    QString numbering() const {
        QString abstract, nums;
        for (size_t i = 0; i < lists_.size(); ++i) {
            const int id = int(i) + 1;
            // Every numbered style, alpha and roman included, is written with decimal numbering;
            // all other styles become bullets.
            const bool numbered = lists_[i] == QTextListFormat::ListDecimal ||
                                  lists_[i] == QTextListFormat::ListLowerAlpha ||
                                  lists_[i] == QTextListFormat::ListUpperAlpha ||
                                  lists_[i] == QTextListFormat::ListLowerRoman ||
                                  lists_[i] == QTextListFormat::ListUpperRoman;
            abstract += QStringLiteral("<w:abstractNum w:abstractNumId=\"%1\">"
                                       "<w:multiLevelType w:val=\"hybridMultilevel\"/>")
                            .arg(id);
            for (int level = 0; level < 9; ++level) {
                const QString format =
                    numbered ? QStringLiteral("decimal") : QStringLiteral("bullet");
                // Numbered levels read "%1.", "%2." and so on, so level 2 shows "%3.". Bullets
                // alternate between a filled and a hollow bullet on even and odd levels.
                const QString text =
                    numbered ? QLatin1Char('%') + QString::number(level + 1) + QLatin1Char('.')
                             : QString(QChar(level % 2 ? 0x25E6 : 0x2022));
                // Each level indents another 720 twips with a 360 hanging indent: level 0 sits at
                // 720, level 1 at 1440.
                abstract += QStringLiteral("<w:lvl w:ilvl=\"%1\"><w:start w:val=\"1\"/>"
                                           "<w:numFmt w:val=\"%2\"/><w:lvlText w:val=\"%3\"/>"
                                           "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"%4\" "
                                           "w:hanging=\"360\"/></w:pPr></w:lvl>")
                                .arg(QString::number(level), format, text,
                                     QString::number(720 * (level + 1)));
            }
            abstract += QLatin1String("</w:abstractNum>");
            nums += QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"%1\"/></w:num>")
                        .arg(id);
        }
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<w:numbering xmlns:w=\"%1\">")
                   .arg(QLatin1String(WNs)) +
               abstract + nums + QLatin1String("</w:numbering>");
    }

    // The document is held by reference, so the Writer must not outlive it.
    const QTextDocument& doc_;
    std::vector<Media> media_;
    QString relations_;
    QHash<QString, QString> links_;
    QHash<QTextList*, int> numIds_;
    std::vector<QTextListFormat::Style> lists_;
};

} // namespace

// A fresh Writer per call means no media, link or list numbering carries over between packages.
QByteArray writeDocx(const QTextDocument& document) {
    return Writer(document).package();
}

} // namespace nib::convkit
