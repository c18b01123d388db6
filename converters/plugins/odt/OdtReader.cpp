/*
 * Reads an OpenDocument Text package into a QTextDocument in two passes over its XML. readOdt
 * takes content.xml and, when present, styles.xml out of the zip, and readStyles gathers named
 * styles, family defaults, font faces and list-level kinds from both into one Styles table.
 * styles.xml is read first, so content.xml's styles with the same family and name set their
 * properties over it. A second pass over content.xml descends to office:text and hands it to
 * BodyReader, which walks block and inline elements recursively and writes through one
 * QTextCursor. Depth, style-chain, space-count and member-size limits bound the work; any XML
 * error clears the document and fails.
 */
#include "converters/plugins/odt/OdtReader.h"

#include "converters/plugins/common/ZipArchive.h"

#include <QColor>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace nib::convkit {

namespace {

// Far beyond any real document; a member claiming more is refused rather than expanded.
constexpr qsizetype MaxMemberSize = 256 * 1024 * 1024;
// Deeper nesting is skipped, so that crafted input cannot exhaust the stack.
constexpr int MaxDepth = 256;
// Bounds the parent walk in Styles::resolve, so a cycle such as A parented to B and B to A stops
// after 32 entries instead of looping.
constexpr int MaxStyleChain = 32;
constexpr int MaxSpaces = 1000; // one space element expands no further

// Elements and attributes are matched by these namespace URIs, never by prefix, so whatever
// prefixes a writer declares read the same.
const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString SvgNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString XlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

// The formats hold only the properties the style sets itself; parent names a style of the same
// family, and resolve layers the ancestors in.
struct Style {
    QString parent;
    QTextCharFormat chars;
    QTextBlockFormat block;
};

struct Styles {
    QHash<QString, Style> named;            // family + '/' + name: names are unique within a family
    QHash<QString, Style> defaults;         // by family
    QHash<QString, QString> fontFaces;      // face name -> font family
    // A level missing from the inner hash reads as a bullet level in joinList.
    QHash<QString, QHash<int, bool>> lists; // list style -> level -> numbered

    static QString key(const QString& family, const QString& name) {
        return family + QLatin1Char('/') + name;
    }

    // The style's formats over its ancestors' and the family's defaults.
    template <class Format>
    Format resolve(const QString& family, const QString& name, Format Style::*part) const {
        // Collects the style, then its parent, grandparent and so on; the walk stops at an empty
        // parent name, a name not found in this family, or MaxStyleChain entries.
        std::vector<const Style*> chain;
        QString next = name;
        while (!next.isEmpty() && chain.size() < MaxStyleChain) {
            const auto it = named.constFind(key(family, next));
            if (it == named.constEnd()) break;
            chain.push_back(&*it);
            next = it->parent;
        }
        // Starts from the family default (an empty format when the family has none) and merges
        // root first, so nearer styles win: default 12pt, parent bold, child 14pt gives bold 14pt.
        Format f = defaults.value(family).*part;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            f.merge((*it)->*part);
        return f;
    }
    QTextCharFormat chars(const QString& family, const QString& name) const {
        return resolve(family, name, &Style::chars);
    }
    QTextBlockFormat block(const QString& family, const QString& name) const {
        return resolve(family, name, &Style::block);
    }
};

// Trims, then drops the first and last character when the first is a quote: "'Liberation Serif'"
// becomes Liberation Serif.
QString unquoted(QString family) {
    family = family.trimmed();
    if (family.size() >= 2 && (family.front() == QLatin1Char('\'') || family.front() == '"'))
        family = family.mid(1, family.size() - 2);
    return family;
}

// "12pt", "0.5in", "1cm", "10mm" in points; 0 for what is not a length (e.g. "130%").
double pointsOf(QStringView length) {
    static const struct {
        const char* unit;
        double points;
    } units[] = {{"pt", 1.0}, {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}};
    for (const auto& u : units)
        if (length.endsWith(QLatin1String(u.unit))) {
            bool ok = false;
            // Every unit is two letters, so chopped(2) leaves the number: "0.5in" gives 0.5 * 72 =
            // 36 points. An unparsable, zero or negative number gives 0, which callers take as
            // "not set".
            const double v = length.chopped(2).toDouble(&ok);
            return ok && v > 0 ? v * u.points : 0;
        }
    return 0;
}

void applyTextProperties(const QXmlStreamAttributes& attributes, const Styles& styles,
                         QTextCharFormat& f) {
    for (const QXmlStreamAttribute& a : attributes) {
        const QStringView name = a.name();
        const QString value = a.value().toString();
        if (a.namespaceUri() == FoNs) {
            if (name == u"font-weight") {
                // toInt yields 0 for words such as "normal", so only "bold" or a number of 600 or
                // more is bold: "700" is bold, "500" normal.
                const int numeric = value.toInt();
                f.setFontWeight(value == QLatin1String("bold") || numeric >= 600 ? QFont::Bold
                                                                                 : QFont::Normal);
            } else if (name == u"font-style") {
                f.setFontItalic(value == QLatin1String("italic") ||
                                value == QLatin1String("oblique"));
            } else if (name == u"font-size") {
                if (const double points = pointsOf(value); points > 0) f.setFontPointSize(points);
            } else if (name == u"color") {
                // An invalid colour string leaves the format's foreground as it was.
                if (const QColor c(value); c.isValid()) f.setForeground(c);
            } else if (name == u"background-color") {
                if (const QColor c(value); c.isValid()) f.setBackground(c);
            } else if (name == u"font-family") {
                f.setFontFamilies({unquoted(value)});
            }
        } else if (a.namespaceUri() == StyleNs) {
            if (name == u"text-underline-style") {
                f.setFontUnderline(value != QLatin1String("none"));
            } else if (name == u"text-line-through-style") {
                f.setFontStrikeOut(value != QLatin1String("none"));
            } else if (name == u"font-name") {
                // A font name refers to a font-face declaration; only faces already read when this
                // attribute is met are found, and an unknown name is used itself, unquoted.
                f.setFontFamilies({styles.fontFaces.value(value, unquoted(value))});
            } else if (name == u"text-position") {
                // The first word is "super", "sub" or a percentage: "33% 58%" gives 33, so
                // superscript; "-33%" subscript; "0%" normal.
                QString shift = value.section(QLatin1Char(' '), 0, 0);
                const double percent = QString(shift).remove(QLatin1Char('%')).toDouble();
                f.setVerticalAlignment(shift == QLatin1String("super") || percent > 0
                                           ? QTextCharFormat::AlignSuperScript
                                       : shift == QLatin1String("sub") || percent < 0
                                           ? QTextCharFormat::AlignSubScript
                                           : QTextCharFormat::AlignNormal);
            }
        }
    }
}

// Only alignment is taken; an absent or unknown value leaves the block format unchanged.
void applyParagraphProperties(const QXmlStreamAttributes& attributes, QTextBlockFormat& f) {
    const QStringView align = attributes.value(FoNs, QStringLiteral("text-align"));
    if (align == u"center")
        f.setAlignment(Qt::AlignHCenter);
    else if (align == u"end" || align == u"right")
        f.setAlignment(Qt::AlignRight);
    else if (align == u"justify")
        f.setAlignment(Qt::AlignJustify);
    else if (align == u"start" || align == u"left")
        f.setAlignment(Qt::AlignLeft);
}

// Styles, font faces and list styles of a package member; its body is passed over.
bool readStyles(const QByteArray& xmlText, Styles& styles) {
    // One forward pass; current and list point at the hash entry of the style or list style being
    // read, so property elements nested in it land there.
    QXmlStreamReader xml(xmlText);
    Style* current = nullptr;
    QHash<int, bool>* list = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        // Clearing on end tags keeps properties outside a style or list style from being attached
        // to the previous one.
        if (xml.isEndElement()) {
            if (xml.namespaceUri() == StyleNs && (name == u"style" || name == u"default-style"))
                current = nullptr;
            else if (xml.namespaceUri() == TextNs && name == u"list-style")
                list = nullptr;
            continue;
        }
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        // The body is read later by BodyReader in a separate pass; here only styles matter.
        if (xml.namespaceUri() == OfficeNs && name == u"body") {
            xml.skipCurrentElement();
        } else if (xml.namespaceUri() == StyleNs) {
            const QString family = a.value(StyleNs, QStringLiteral("family")).toString();
            if (name == u"font-face") {
                styles.fontFaces.insert(
                    a.value(StyleNs, QStringLiteral("name")).toString(),
                    unquoted(a.value(SvgNs, QStringLiteral("font-family")).toString()));
            } else if (name == u"style") {
                // operator[] creates the entry or reuses it, so a second style with the same
                // family and name has its parent replaced and its properties set over the earlier
                // ones.
                current = &styles.named[Styles::key(
                    family, a.value(StyleNs, QStringLiteral("name")).toString())];
                current->parent = a.value(StyleNs, QStringLiteral("parent-style-name")).toString();
            } else if (name == u"default-style") {
                current = &styles.defaults[family];
            } else if (name == u"text-properties" && current) {
                applyTextProperties(a, styles, current->chars);
            } else if (name == u"paragraph-properties" && current) {
                applyParagraphProperties(a, current->block);
            }
        } else if (xml.namespaceUri() == TextNs) {
            // Missing level attributes read as 0.
            const int level = a.value(TextNs, QStringLiteral("level")).toInt();
            if (name == u"list-style")
                list = &styles.lists[a.value(StyleNs, QStringLiteral("name")).toString()];
            else if (name == u"list-level-style-number" && list)
                list->insert(level, true);
            else if (name == u"list-level-style-bullet" && list)
                list->insert(level, false);
        }
    }
    // On malformed XML the entries read before the error stay in styles; only the result reports
    // the failure.
    return !xml.hasError();
}

// Builds the document from the body's elements, as the XML reader meets them.
class BodyReader {
public:
    // The cursor starts at the document's start; first_ lets the first paragraph use the block an
    // empty document already has.
    BodyReader(QXmlStreamReader& xml, const Styles& styles, QTextDocument& document)
        : xml_(xml), styles_(styles), cursor_(&document) {}

    // The children of a container of paragraphs (the text body, a section, a list item...).
    void blocks(int depth) {
        // readNextStartElement returns false at the container's end tag, so the loop ends there
        // and leaves the reader just past it.
        while (xml_.readNextStartElement())
            block(depth + 1);
    }

private:
    // level comes from list nesting; list is created by joinList for the first numbered paragraph
    // and reused by the rest.
    struct ListContext {
        QString style;
        int level = 1;
        bool header = false; // a list header's paragraphs are not numbered
        QTextList* list = nullptr;
    };

    void block(int depth) {
        const QStringView name = xml_.name();
        const QStringView ns = xml_.namespaceUri();
        // depth grows with every nested block and inline element; past MaxDepth the element is
        // skipped with all its content.
        if (depth > MaxDepth) {
            xml_.skipCurrentElement();
        } else if (ns == TextNs && (name == u"p" || name == u"h")) {
            paragraph(depth, name == u"h");
        } else if (ns == TextNs && name == u"list") {
            list(depth);
        } else if (ns == TextNs && (name == u"tracked-changes" || name == u"sequence-decls" ||
                                    name == u"variable-decls" || name == u"user-field-decls" ||
                                    name.endsWith(u"-source"))) {
            xml_.skipCurrentElement(); // declarations and index templates, not text
        } else if (ns == TextNs || ns == TableNs ||
                   (ns == OfficeNs && name != u"annotation" && name != u"forms")) {
            // Anything else in these namespaces is entered as a container, so table rows and cells
            // come out as consecutive paragraphs.
            blocks(depth); // sections, index bodies, table cells hold paragraphs
        } else {
            xml_.skipCurrentElement(); // drawings, frames, forms, comments
        }
    }

    // A nested list without its own style name takes the enclosing list's style and is one level
    // deeper: a list inside an item of a top list gets level 2.
    void list(int depth) {
        ListContext context;
        context.style = xml_.attributes().value(TextNs, QStringLiteral("style-name")).toString();
        if (!lists_.empty()) {
            if (context.style.isEmpty()) context.style = lists_.back().style;
            context.level = lists_.back().level + 1;
        }
        // The stack top is what joinList consults for every paragraph read inside the items below.
        lists_.push_back(context);
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (xml_.namespaceUri() == TextNs && (name == u"list-item" || name == u"list-header")) {
                // Reset for each child, so a header's exclusion from numbering ends with it.
                lists_.back().header = name == u"list-header";
                blocks(depth + 1);
            } else {
                xml_.skipCurrentElement();
            }
        }
        lists_.pop_back();
    }

    void paragraph(int depth, bool heading) {
        const QString style =
            xml_.attributes().value(TextNs, QStringLiteral("style-name")).toString();
        // Paragraph formats come from the paragraph family; text spans later use the text family.
        QTextBlockFormat block = styles_.block(QStringLiteral("paragraph"), style);
        QTextCharFormat chars = styles_.chars(QStringLiteral("paragraph"), style);
        if (heading) {
            // A missing or zero outline level becomes 1, and 9 becomes 6, keeping the sizes index
            // in range.
            const int level = std::clamp(
                xml_.attributes().value(TextNs, QStringLiteral("outline-level")).toInt(), 1, 6);
            block.setHeadingLevel(level);
            // Headings whose style says nothing of them still stand out.
            static const int sizes[] = {20, 16, 14, 13, 12, 12};
            if (!chars.hasProperty(QTextFormat::FontWeight)) chars.setFontWeight(QFont::Bold);
            if (!chars.hasProperty(QTextFormat::FontPointSize))
                chars.setFontPointSize(sizes[level - 1]);
        }
        // The first paragraph formats the block the cleared document already holds, so no empty
        // paragraph leads the document.
        if (first_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(chars);
            first_ = false;
        } else {
            cursor_.insertBlock(block, chars);
        }
        // Runs after the block exists, so cursor_.block() is this paragraph.
        joinList();
        afterSpace_ = true; // leading blanks of a paragraph are not text
        inlines(depth, chars);
    }

    // Every non-header paragraph under the same list element joins one QTextList, whichever item
    // it is in. Numbered when the list style marks this level as a number level; otherwise disc,
    // circle, then square from level 3 on.
    void joinList() {
        if (lists_.empty() || lists_.back().header) return;
        ListContext& c = lists_.back();
        if (c.list) {
            c.list->add(cursor_.block());
            return;
        }
        QTextListFormat format;
        format.setIndent(c.level);
        // An unknown style name or level gives false, so a bullet.
        if (styles_.lists.value(c.style).value(c.level, false))
            format.setStyle(QTextListFormat::ListDecimal);
        else
            format.setStyle(c.level == 1   ? QTextListFormat::ListDisc
                            : c.level == 2 ? QTextListFormat::ListCircle
                                           : QTextListFormat::ListSquare);
        c.list = cursor_.createList(format);
    }

    // A paragraph's content, up to its end.
    void inlines(int depth, const QTextCharFormat& format) {
        // Nested elements are consumed by inlineElement, so the first end tag met here is this
        // paragraph's or span's own.
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement) return;
            if (token == QXmlStreamReader::Characters)
                text(xml_.text(), format);
            else if (token == QXmlStreamReader::StartElement)
                inlineElement(depth + 1, format);
        }
    }

    void inlineElement(int depth, const QTextCharFormat& format) {
        const QStringView name = xml_.name();
        const QStringView ns = xml_.namespaceUri();
        const QXmlStreamAttributes a = xml_.attributes();
        // Skipped: too deep, any namespace but text and office, comments and notes, with their
        // content.
        if (depth > MaxDepth || (ns != TextNs && ns != OfficeNs) ||
            (ns == OfficeNs && name == u"annotation") || (ns == TextNs && name == u"note")) {
            xml_.skipCurrentElement(); // frames, drawings, comments, notes
        } else if (ns == TextNs && name == u"s") {
            // A missing count is 1; zero or negative becomes 1 and 5000 becomes MaxSpaces.
            const int count = a.hasAttribute(TextNs, QStringLiteral("c"))
                                  ? a.value(TextNs, QStringLiteral("c")).toInt()
                                  : 1;
            literal(QString(std::clamp(count, 1, MaxSpaces), QLatin1Char(' ')), format);
        } else if (ns == TextNs && name == u"tab") {
            literal(QStringLiteral("\t"), format);
        } else if (ns == TextNs && name == u"line-break") {
            literal(QString(QChar::LineSeparator), format);
        } else {
            // Nested spans accumulate: bold outside, italic inside gives bold italic text; the
            // link anchor is set before the span's style merges over it.
            QTextCharFormat inner = format;
            if (ns == TextNs && name == u"a") {
                inner.setAnchor(true);
                inner.setAnchorHref(a.value(XlinkNs, QStringLiteral("href")).toString());
            }
            inner.merge(styles_.chars(QStringLiteral("text"),
                                      a.value(TextNs, QStringLiteral("style-name")).toString()));
            // Reads until this element's own end tag, keeping fields' and spans' text.
            inlines(depth, inner); // spans, links and fields keep their text
        }
    }

    // Element content: runs of blanks count as one space.
    void text(QStringView raw, const QTextCharFormat& format) {
        // afterSpace_ carries across calls and spans, so "a " then " b" in a span yields "a b"; a
        // paragraph's start sets it, dropping leading blanks, while a trailing blank is kept.
        QString collapsed;
        collapsed.reserve(raw.size());
        for (const QChar c : raw) {
            const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
            if (blank && afterSpace_) continue;
            collapsed += blank ? QChar(u' ') : c;
            afterSpace_ = blank;
        }
        if (!collapsed.isEmpty()) cursor_.insertText(collapsed, format);
    }

    // Spaces, tabs and line breaks are element markup, not collapsible text, so they go in as
    // given and the next blank still counts.
    void literal(const QString& s, const QTextCharFormat& format) {
        cursor_.insertText(s, format);
        afterSpace_ = false;
        // Consumes the element's end tag so inlines does not take it for the paragraph's end.
        xml_.skipCurrentElement();
    }

    QXmlStreamReader& xml_;
    const Styles& styles_;
    QTextCursor cursor_;
    std::vector<ListContext> lists_;
    bool first_ = true;
    bool afterSpace_ = true;
};

// Trimmed so trailing whitespace or a newline in the member still matches.
bool isTextMimeType(const QByteArray& type) {
    const QByteArray t = type.trimmed();
    return t == "application/vnd.oasis.opendocument.text" ||
           t == "application/vnd.oasis.opendocument.text-template";
}

} // namespace

bool isOdtPackage(const QByteArray& package) {
    // The mimetype member is read with a 256-byte limit.
    const auto type = readZipMember(package, QStringLiteral("mimetype"), 256);
    return type && isTextMimeType(*type);
}

bool readOdt(const QByteArray& package, QTextDocument& document) {
    // Without content.xml the package is refused and the document is left as it was.
    const auto content = readZipMember(package, QStringLiteral("content.xml"), MaxMemberSize);
    if (!content) return false;
    Styles styles;
    // Common styles are a nicety: the content reads without them.
    if (const auto common = readZipMember(package, QStringLiteral("styles.xml"), MaxMemberSize))
        readStyles(*common, styles);
    // Content styles come second so they set their properties over the common ones; a damaged
    // content.xml fails here before the document is touched.
    if (!readStyles(*content, styles)) return false;

    document.clear();
    QXmlStreamReader xml(*content);
    // document-content and body are passed by continue so the loop moves into their children;
    // office:text goes to a BodyReader, and other top-level elements such as the style sections
    // are skipped.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == OfficeNs &&
            (xml.name() == u"document-content" || xml.name() == u"body"))
            continue; // descend
        if (xml.namespaceUri() == OfficeNs && xml.name() == u"text")
            BodyReader(xml, styles, document).blocks(0);
        else
            xml.skipCurrentElement();
    }
    // Partial content from a damaged body is removed so a failed read leaves an empty document.
    if (xml.hasError()) {
        document.clear();
        return false;
    }
    return true;
}

} // namespace nib::convkit
