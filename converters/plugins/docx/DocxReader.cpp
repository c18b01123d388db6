/*
 * Reads a Word package held in memory into a QTextDocument. readDocx finds the main part through
 * the package relationships and reads that part's own relationships. It then reads the styles and
 * numbering parts into a Styles value and hands the body to a BodyReader, which walks the XML once
 * and writes paragraphs, lists, tables, links and pictures at a single cursor. Every member read
 * goes through Package, which charges its size to one shared expansion budget. Styles resolve
 * along basedOn chains, base first, with direct properties merged last.
 */
#include "converters/plugins/docx/DocxReader.h"

#include "converters/plugins/common/ZipArchive.h"
#include "richedit/CharFormat.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace nib::convkit {

namespace {

// All members together expand no further: a package claiming more is refused.
constexpr qsizetype ExpansionBudget = qsizetype(512) * 1024 * 1024;
// Deeper nesting is skipped, so that crafted input cannot exhaust the stack.
constexpr int MaxDepth = 256;
// Laying out a table costs twice its cells, so every level of tables in tables doubles the
// cost of the whole: deeper tables come in as their cells' paragraphs.
constexpr int MaxTableNesting = 4;
// Caps the basedOn steps followed, which also ends a loop of styles naming each other.
constexpr int MaxStyleChain = 32;
// A row that would take a table past this many cells is skipped whole.
constexpr int MaxTableCells = 100000;
// Cells beyond this column are dropped, and a grid span is clamped so it cannot reach past it.
constexpr int MaxColumns = 1000;
// Drawing extents are in these units: 914400 of them make 72 pt.
constexpr double EmuPerPoint = 12700.0;

// Transitional and Strict packages use different namespace URIs for the same elements, and isW,
// wAttr and rAttr accept both.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString WStrict = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QString R =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString RStrict = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");

bool isW(const QXmlStreamReader& xml) {
    return xml.namespaceUri() == W || xml.namespaceUri() == WStrict;
}

// A w: attribute, whichever of the two namespaces the package uses.
QString wAttr(const QXmlStreamAttributes& a, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (a.hasAttribute(W, n)) return a.value(W, n).toString();
    return a.value(WStrict, n).toString();
}

// The relationship-namespace counterpart of wAttr, for r:id and r:embed.
QString rAttr(const QXmlStreamAttributes& a, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (a.hasAttribute(R, n)) return a.value(R, n).toString();
    return a.value(RStrict, n).toString();
}

// <w:b/>, <w:b w:val="1"/>, <w:b w:val="false"/>.
bool toggle(const QXmlStreamAttributes& a) {
    // A missing val reads as empty, which counts as on, so a bare <w:b/> means bold.
    const QString v = wAttr(a, "val").toLower();
    return !(v == u"0" || v == u"false" || v == u"off" || v == u"none");
}

// The members read so far count against one budget.
class Package {
public:
    explicit Package(const QByteArray& bytes) : bytes_(bytes) {}
    // A leading slash, as absolute targets carry, is dropped to match zip member names. The
    // remaining budget is the size limit passed to readZipMember, so after 512 MB of members,
    // larger ones are refused.
    std::optional<QByteArray> member(QString name) {
        if (name.startsWith(QLatin1Char('/'))) name.remove(0, 1);
        auto m = readZipMember(bytes_, name, budget_);
        if (m) budget_ -= m->size();
        return m;
    }

private:
    const QByteArray& bytes_;
    qsizetype budget_ = ExpansionBudget;
};

// Where a relationship points: a package member path for internal targets, or the URL as written
// when external.
struct Relationship {
    QString target;
    bool external = false;
};

// Each relationship is stored twice: under its Id, and under "type:" plus the last segment of its
// Type, so "type:styles" finds the styles part. Internal relative targets resolve against the
// owning part's folder. In folder "word", "media/image1.png" becomes "word/media/image1.png" and
// "../customXml/item1.xml" becomes "customXml/item1.xml". With two relationships of one type, the
// later one wins.
QHash<QString, Relationship> readRelationships(const QByteArray& xmlBytes, const QString& folder) {
    QHash<QString, Relationship> rels;
    QXmlStreamReader xml(xmlBytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Relationship r;
        r.external = a.value(QStringLiteral("TargetMode")) == u"External";
        r.target = a.value(QStringLiteral("Target")).toString();
        if (!r.external && !r.target.startsWith(QLatin1Char('/')))
            r.target = QUrl(folder.isEmpty() ? QStringLiteral("/")
                                             : QLatin1Char('/') + folder + QLatin1Char('/'))
                           .resolved(QUrl(r.target))
                           .path()
                           .mid(1);
        rels.insert(a.value(QStringLiteral("Id")).toString(), r);
        rels.insert(QStringLiteral("type:") +
                        a.value(QStringLiteral("Type")).toString().section(QLatin1Char('/'), -1),
                    r);
    }
    return rels;
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; a part at the root gives "_rels/" plus
// its name and ".rels".
QString relsPathOf(const QString& part) {
    const QString folder = folderOf(part);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
           part.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
}

// Paragraph properties as read from a style or a pPr. heading is 1 to 6 from outlineLvl or a
// heading style name, 0 for none; numId empty means no list said.
struct Paragraph {
    QString style;
    QTextBlockFormat block;
    QString numId;
    int level = -1; // numbering level, -1: none said
    int heading = 0;
};

QColor colorOf(const QString& hex) {
    // "auto" and empty mean no colour. An invalid QColor tells the caller to leave the format
    // alone.
    if (hex.isEmpty() || hex.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) return {};
    const QColor c(QLatin1Char('#') + hex);
    return c.isValid() ? c : QColor();
}

// The fixed highlight names; any other name gives an invalid colour, so no background is set.
QColor highlightColor(const QString& name) {
    static const QHash<QString, QColor> colours = {
        {"yellow", Qt::yellow},       {"green", Qt::green},
        {"cyan", Qt::cyan},           {"magenta", Qt::magenta},
        {"blue", Qt::blue},           {"red", Qt::red},
        {"darkBlue", Qt::darkBlue},   {"darkCyan", Qt::darkCyan},
        {"darkGreen", Qt::darkGreen}, {"darkMagenta", Qt::darkMagenta},
        {"darkRed", Qt::darkRed},     {"darkYellow", Qt::darkYellow},
        {"darkGray", Qt::darkGray},   {"lightGray", Qt::lightGray},
        {"black", Qt::black},         {"white", Qt::white}};
    return colours.value(name);
}

// Reads an rPr element's children into the format, up to its end.
// The character style it names goes to charStyle, when asked.
void readRunProperties(QXmlStreamReader& xml, QTextCharFormat& f, QString* charStyle = nullptr) {
    while (xml.readNextStartElement()) {
        const QStringView n = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        // Elements of other namespaces fall through to the skip at the end of the loop.
        if (!isW(xml)) {
        } else if (n == u"rStyle") {
            if (charStyle) *charStyle = wAttr(a, "val");
        } else if (n == u"b") {
            f.setFontWeight(toggle(a) ? QFont::Bold : QFont::Normal);
        } else if (n == u"i") {
            f.setFontItalic(toggle(a));
        } else if (n == u"u") {
            f.setFontUnderline(toggle(a));
        } else if (n == u"strike" || n == u"dstrike") {
            f.setFontStrikeOut(toggle(a));
        } else if (n == u"caps") {
            f.setFontCapitalization(toggle(a) ? QFont::AllUppercase : QFont::MixedCase);
        } else if (n == u"smallCaps") {
            f.setFontCapitalization(toggle(a) ? QFont::SmallCaps : QFont::MixedCase);
        } else if (n == u"vertAlign") {
            const QString v = wAttr(a, "val");
            f.setVerticalAlignment(v == u"superscript" ? QTextCharFormat::AlignSuperScript
                                   : v == u"subscript" ? QTextCharFormat::AlignSubScript
                                                       : QTextCharFormat::AlignNormal);
        } else if (n == u"rFonts") {
            QString family = wAttr(a, "ascii");
            if (family.isEmpty()) family = wAttr(a, "hAnsi");
            // Only the ascii font, or failing it hAnsi, is taken; the other script fonts are
            // ignored.
            if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        } else if (n == u"sz") {
            bool ok = false;
            const int halfPoints = wAttr(a, "val").toInt(&ok);
            // Sizes are in half points: 24 gives 12 pt. Values outside 2 to 3276 are ignored.
            if (ok && halfPoints >= 2 && halfPoints <= 3276) f.setFontPointSize(halfPoints / 2.0);
        } else if (n == u"color") {
            if (const QColor c = colorOf(wAttr(a, "val")); c.isValid()) f.setForeground(c);
        } else if (n == u"highlight") {
            if (const QColor c = highlightColor(wAttr(a, "val")); c.isValid()) f.setBackground(c);
        } else if (n == u"shd") {
            if (const QColor c = colorOf(wAttr(a, "fill")); c.isValid()) f.setBackground(c);
        }
        // Each property element is consumed whole, so the loop ends at rPr's own end tag.
        xml.skipCurrentElement();
    }
}

// Anything not named here, including "left", "start" and unknown values, aligns left.
Qt::Alignment alignmentOf(const QString& jc) {
    if (jc == u"center") return Qt::AlignHCenter;
    if (jc == u"right" || jc == u"end") return Qt::AlignRight;
    if (jc == u"both" || jc == u"distribute") return Qt::AlignJustify;
    return Qt::AlignLeft;
}

double twipsAttr(const QXmlStreamAttributes& a, const char* name, const char* alias = nullptr) {
    QString v = wAttr(a, name);
    if (v.isEmpty() && alias) v = wAttr(a, alias);
    // toInt gives 0 for a missing or malformed value, so such an attribute reads as zero.
    return twipsToLayout(std::clamp(v.toInt(), -31680, 31680)); // within 22 inches
}

void readParagraphProperties(QXmlStreamReader& xml, Paragraph& p, QTextCharFormat* mark) {
    while (xml.readNextStartElement()) {
        const QStringView n = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (!isW(xml)) {
        } else if (n == u"pStyle") {
            p.style = wAttr(a, "val");
        } else if (n == u"jc") {
            p.block.setAlignment(alignmentOf(wAttr(a, "val")));
        } else if (n == u"ind") {
            // Margins are set only when an attribute is present, so a style's margins survive a
            // w:ind that names only the first-line indent. Negative margins become 0.
            if (!wAttr(a, "left").isEmpty() || !wAttr(a, "start").isEmpty())
                p.block.setLeftMargin(std::max(0.0, twipsAttr(a, "left", "start")));
            if (!wAttr(a, "right").isEmpty() || !wAttr(a, "end").isEmpty())
                p.block.setRightMargin(std::max(0.0, twipsAttr(a, "right", "end")));
            // hanging wins over firstLine and becomes a negative first-line indent.
            if (!wAttr(a, "hanging").isEmpty())
                p.block.setTextIndent(-twipsAttr(a, "hanging"));
            else if (!wAttr(a, "firstLine").isEmpty())
                p.block.setTextIndent(twipsAttr(a, "firstLine"));
        } else if (n == u"outlineLvl") {
            // outlineLvl counts from 0, so val 0 gives heading 1; values above 5 give no heading.
            const int level = wAttr(a, "val").toInt() + 1;
            if (level >= 1 && level <= 6) p.heading = level;
        } else if (n == u"numPr") {
            // The inner loop stops at numPr's end tag, so the skip below must not run again; the
            // continue avoids it.
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes na = xml.attributes();
                if (xml.name() == u"ilvl") p.level = std::clamp(wAttr(na, "val").toInt(), 0, 8);
                if (xml.name() == u"numId") p.numId = wAttr(na, "val");
                xml.skipCurrentElement();
            }
            continue;
        } else if (n == u"rPr" && mark) {
            readRunProperties(xml, *mark);
            continue;
        }
        xml.skipCurrentElement();
    }
}

// One w:style: its parent's id, its character properties and its paragraph properties.
struct Style {
    QString basedOn;
    QTextCharFormat chars;
    Paragraph para;
};

struct Styles {
    QHash<QString, Style> byId;
    QTextCharFormat defaultChars;
    QString defaultParagraph; // the style of paragraphs that name none
    // numId -> level -> numbered (else bulleted)
    QHash<QString, QHash<int, bool>> numbering;

    // Collects the chain from id through basedOn, up to 32 styles, then visits it from the root
    // down, so each derived style overrides what it inherits. An unknown id ends the chain there.
    // Example: Heading1 basedOn Normal visits Normal, then Heading1.
    template <class F> void chain(const QString& id, F&& visit) const {
        std::vector<const Style*> styles;
        QString next = id;
        while (!next.isEmpty() && styles.size() < MaxStyleChain) {
            const auto it = byId.constFind(next);
            if (it == byId.constEnd()) break;
            styles.push_back(&*it);
            next = it->basedOn;
        }
        for (auto it = styles.rbegin(); it != styles.rend(); ++it)
            visit(**it);
    }
    QTextCharFormat chars(const QString& id) const {
        QTextCharFormat f;
        // merge lets the later, more derived style's set properties win over the base's.
        chain(id, [&](const Style& s) { f.merge(s.chars); });
        return f;
    }
    Paragraph paragraph(const QString& id) const {
        Paragraph p;
        chain(id, [&](const Style& s) {
            p.block.merge(s.para.block);
            // A derived style replaces heading and numbering only where it sets them, so they are
            // inherited otherwise.
            if (s.para.heading) p.heading = s.para.heading;
            if (!s.para.numId.isEmpty()) p.numId = s.para.numId;
            if (s.para.level >= 0) p.level = s.para.level;
        });
        return p;
    }
};

// Reads the styles part in one flat pass. current points at the style whose children are being
// read, so name, basedOn, rPr and pPr attach to it. A style named "heading 1" to "heading 6", in
// any case, gets that heading level.
void readStyles(const QByteArray& bytes, Styles& styles) {
    static const QRegularExpression headingName(QStringLiteral("^heading\\s*([1-6])$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QXmlStreamReader xml(bytes);
    Style* current = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !isW(xml)) continue;
        const QStringView n = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (n == u"style") {
            const QString id = wAttr(a, "styleId");
            // A repeated styleId replaces the earlier definition.
            current = &styles.byId[id];
            *current = Style{};
            const QString isDefault = wAttr(a, "default");
            if (wAttr(a, "type") == u"paragraph" && (isDefault == u"1" || isDefault == u"true"))
                styles.defaultParagraph = id;
        } else if (n == u"rPrDefault") {
            // Clearing current sends the rPr inside rPrDefault to defaultChars instead of to the
            // last style read.
            current = nullptr;
        } else if (n == u"name" && current) {
            if (const auto m = headingName.match(wAttr(a, "val")); m.hasMatch())
                current->para.heading = m.captured(1).toInt();
        } else if (n == u"basedOn" && current) {
            current->basedOn = wAttr(a, "val");
        } else if (n == u"rPr") {
            readRunProperties(xml, current ? current->chars : styles.defaultChars);
        } else if (n == u"pPr" && current) {
            readParagraphProperties(xml, current->para, nullptr);
        }
    }
}

// Builds two maps. Abstract definitions give, per level, whether that level is numbered rather
// than bulleted, and num elements link a numId to an abstract definition. numId is cleared at each
// abstractNum, so numFmt is read only inside abstract definitions; level overrides inside num are
// ignored.
void readNumbering(const QByteArray& bytes, Styles& styles) {
    QHash<QString, QHash<int, bool>> abstract;
    QHash<QString, QString> numToAbstract;
    QXmlStreamReader xml(bytes);
    QString abstractId, numId;
    int level = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !isW(xml)) continue;
        const QStringView n = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (n == u"abstractNum") {
            abstractId = wAttr(a, "abstractNumId");
            numId.clear();
        } else if (n == u"lvl") {
            // Levels are clamped to 0 to 8, matching the clamp on a paragraph's ilvl.
            level = std::clamp(wAttr(a, "ilvl").toInt(), 0, 8);
        } else if (n == u"numFmt" && numId.isEmpty()) {
            const QString f = wAttr(a, "val");
            // "bullet" and "none" count as not numbered; every other format counts as numbered.
            abstract[abstractId][level] = f != u"bullet" && f != u"none";
        } else if (n == u"num") {
            numId = wAttr(a, "numId");
        } else if (n == u"abstractNumId" && !numId.isEmpty()) {
            numToAbstract[numId] = wAttr(a, "val");
        }
    }
    // A numId whose abstract definition is missing gets an empty map, so its lists come out
    // bulleted.
    for (auto it = numToAbstract.cbegin(); it != numToAbstract.cend(); ++it)
        styles.numbering[it.key()] = abstract.value(it.value());
}

// Builds the document from the body's elements, as the XML reader meets them.
class BodyReader {
public:
    // The cursor starts in the document's first block, which startParagraph reuses for the first
    // paragraph.
    BodyReader(QXmlStreamReader& xml, const Styles& styles,
               const QHash<QString, Relationship>& rels, Package& package, QTextDocument& document)
        : xml_(xml), styles_(styles), rels_(rels), package_(package), document_(document),
          cursor_(&document) {}

    // The children of a container of paragraphs: the body, a cell, a content control.
    void blocks(int depth) {
        while (xml_.readNextStartElement())
            readBlock(depth + 1);
    }

private:
    // When needBlock_ is false, the cursor's block is empty and unused, as at the start of the
    // document, of a cell or after a table. The paragraph then takes that block over instead of
    // adding another.
    void startParagraph(const QTextBlockFormat& block, const QTextCharFormat& chars) {
        if (needBlock_) {
            cursor_.insertBlock(block, chars);
        } else {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(chars);
        }
        needBlock_ = true;
    }

    // pPr counts only before any content: the first other child starts the paragraph. Starting
    // resolves the named style, or the default paragraph style, and merges the direct properties
    // over it. An empty <w:p/> still starts a block at its end.
    void paragraph(int depth) {
        Paragraph own;
        QTextCharFormat mark;
        // Properties come first; then the content.
        QTextCharFormat base = styles_.defaultChars;
        Paragraph p;
        bool started = false;
        const auto start = [&] {
            if (started) return;
            started = true;
            const QString styleId = own.style.isEmpty() ? styles_.defaultParagraph : own.style;
            p = styles_.paragraph(styleId);
            p.block.merge(own.block);
            if (own.heading) p.heading = own.heading;
            if (!own.numId.isEmpty()) p.numId = own.numId;
            if (own.level >= 0) p.level = own.level;
            base.merge(styles_.chars(styleId));
            if (p.heading) {
                p.block.setHeadingLevel(p.heading);
                // Point sizes for heading levels 1 to 6. They apply only when neither the defaults
                // nor the style give a size, and the bold likewise only when no weight is set.
                static const int sizes[] = {20, 16, 14, 13, 12, 12};
                if (!base.hasProperty(QTextFormat::FontWeight)) base.setFontWeight(QFont::Bold);
                if (!base.hasProperty(QTextFormat::FontPointSize))
                    base.setFontPointSize(sizes[p.heading - 1]);
            }
            // The block must exist before joinList, which adds the cursor's current block to a
            // list.
            startParagraph(p.block, base);
            joinList(p);
        };
        while (xml_.readNextStartElement()) {
            if (isW(xml_) && xml_.name() == u"pPr" && !started) {
                readParagraphProperties(xml_, own, &mark);
                continue;
            }
            start();
            // Every inline child gets the resolved paragraph format as its base; runs copy it
            // before adding their own properties.
            inlineElement(depth + 1, base);
        }
        start();
    }

    // Lists are keyed by numId and level, so paragraphs with the same numId and level join one
    // QTextList within the current container. numId "0" means no numbering. The first such
    // paragraph creates the list with indent level + 1: decimal when the numbering marks that
    // level numbered, else disc, circle, then square for level 2 and deeper.
    void joinList(const Paragraph& p) {
        if (p.numId.isEmpty() || p.numId == u"0") return;
        const int level = std::max(p.level, 0);
        const QString key = p.numId + QLatin1Char('/') + QString::number(level);
        if (QTextList* list = lists_.value(key)) {
            list->add(cursor_.block());
            return;
        }
        QTextListFormat format;
        format.setIndent(level + 1);
        if (styles_.numbering.value(p.numId).value(level, false))
            format.setStyle(QTextListFormat::ListDecimal);
        else
            format.setStyle(level == 0   ? QTextListFormat::ListDisc
                            : level == 1 ? QTextListFormat::ListCircle
                                         : QTextListFormat::ListSquare);
        lists_.insert(key, cursor_.createList(format));
    }

    // Runs, links, fields and what holds them, inside a paragraph.
    void inlineElement(int depth, const QTextCharFormat& format) {
        const QStringView n = xml_.name();
        if (depth > MaxDepth || !isW(xml_)) {
            xml_.skipCurrentElement();
        } else if (n == u"r") {
            run(format);
        } else if (n == u"hyperlink") {
            QTextCharFormat link = format;
            const QXmlStreamAttributes a = xml_.attributes();
            const Relationship target = rels_.value(rAttr(a, "id"));
            const QString anchor = wAttr(a, "anchor");
            // An external relationship gives its URL. Otherwise a w:anchor becomes an in-document
            // link "#name". When neither applies, the children keep the plain format.
            const QString href = target.external     ? target.target
                                 : !anchor.isEmpty() ? QLatin1Char('#') + anchor
                                                     : QString();
            if (!href.isEmpty()) {
                link.setAnchor(true);
                link.setAnchorHref(href);
            }
            while (xml_.readNextStartElement())
                inlineElement(depth + 1, link);
        } else if (n == u"ins" || n == u"smartTag" || n == u"sdt" || n == u"sdtContent" ||
                   n == u"fldSimple" || n == u"customXml" || n == u"dir" || n == u"bdo") {
            while (xml_.readNextStartElement())
                inlineElement(depth + 1, format);
        } else {
            xml_.skipCurrentElement(); // deletions, bookmarks, comments' marks, proofing
        }
    }

    void run(const QTextCharFormat& paragraphFormat) {
        // Each run starts from the paragraph's format, so one run's properties never leak into the
        // next.
        QTextCharFormat f = paragraphFormat;
        while (xml_.readNextStartElement()) {
            const QStringView n = xml_.name();
            const QXmlStreamAttributes a = xml_.attributes();
            if (!isW(xml_)) {
                xml_.skipCurrentElement();
            } else if (n == u"rPr") {
                // The character style first, then what the run says itself.
                QTextCharFormat own;
                QString charStyle;
                readRunProperties(xml_, own, &charStyle);
                f.merge(styles_.chars(charStyle));
                f.merge(own);
            } else if (n == u"t") {
                const QString text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
                // Text between a field's begin and separate is its instruction, not shown text.
                if (!inFieldCode_) insert(text, f);
            } else if (n == u"tab" || n == u"ptab") {
                insert(QStringLiteral("\t"), f);
                xml_.skipCurrentElement();
            } else if (n == u"br" || n == u"cr") {
                // A w:br or w:cr becomes a line break within the paragraph, not a new block.
                insert(QString(QChar::LineSeparator), f);
                xml_.skipCurrentElement();
            } else if (n == u"noBreakHyphen") {
                insert(QString(QChar(0x2011)), f);
                xml_.skipCurrentElement();
            } else if (n == u"softHyphen") {
                insert(QString(QChar(0x00AD)), f);
                xml_.skipCurrentElement();
            } else if (n == u"sym") {
                bool ok = false;
                const uint code = wAttr(a, "char").toUInt(&ok, 16);
                // Symbol fonts put their glyphs in the private area: keep the plain letter.
                const uint plain = code >= 0xF000 && code <= 0xF0FF ? code - 0xF000 : code;
                if (ok && plain >= 0x20 && plain < 0xD800)
                    insert(QString(QChar(char16_t(plain))), f);
                xml_.skipCurrentElement();
            } else if (n == u"fldChar") {
                const QString type = wAttr(a, "fldCharType");
                // Text between separate and end is the field's shown result. If the code was a
                // HYPERLINK, insert links that text until end.
                if (type == u"begin") {
                    inFieldCode_ = true;
                    fieldCode_.clear();
                } else if (type == u"separate") {
                    inFieldCode_ = false;
                    fieldLink_ = hyperlinkOfField(fieldCode_);
                } else if (type == u"end") {
                    inFieldCode_ = false;
                    fieldLink_.clear();
                }
                xml_.skipCurrentElement();
            } else if (n == u"instrText") {
                // Field code stops growing once it reaches 4096 characters; further instruction
                // text is skipped.
                if (fieldCode_.size() < 4096)
                    fieldCode_ += xml_.readElementText();
                else
                    xml_.skipCurrentElement();
            } else if (n == u"drawing" || n == u"pict" || n == u"object") {
                picture(f);
            } else {
                xml_.skipCurrentElement(); // deleted text, footnote marks, comments
            }
        }
    }

    static QString hyperlinkOfField(const QString& code) {
        // Matches HYPERLINK "url" at the start of the code and returns the quoted URL; anything
        // after the closing quote is ignored.
        static const QRegularExpression link(QStringLiteral("^\\s*HYPERLINK\\s+\"([^\"]*)\""));
        const auto m = link.match(code);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // Every inserted piece passes here so that text inside a HYPERLINK field's result gets the
    // link.
    void insert(const QString& text, const QTextCharFormat& format) {
        if (text.isEmpty()) return;
        if (fieldLink_.isEmpty()) {
            cursor_.insertText(text, format);
            return;
        }
        QTextCharFormat link = format;
        link.setAnchor(true);
        link.setAnchorHref(fieldLink_);
        cursor_.insertText(text, link);
    }

    // A picture: the first image the drawing names, at the size it is shown.
    void picture(const QTextCharFormat& format) {
        QString id;
        double width = 0, height = 0;
        int level = 0;
        // Read through without recursion: the depth costs nothing here.
        while (!xml_.atEnd() && level >= 0) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --level;
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            ++level;
            const QXmlStreamAttributes a = xml_.attributes();
            // Only the first extent counts. It is converted from EMU to points: a cx of 914400
            // gives 72 pt.
            if (xml_.name() == u"extent" && width == 0) {
                width = a.value(QStringLiteral("cx")).toDouble() / EmuPerPoint;
                height = a.value(QStringLiteral("cy")).toDouble() / EmuPerPoint;
            } else if (id.isEmpty() && (xml_.name() == u"blip" || xml_.name() == u"imagedata")) {
                id = rAttr(a, "embed");
                if (id.isEmpty()) id = rAttr(a, "id");
            }
        }
        const Relationship target = rels_.value(id);
        // Linked pictures are not fetched. A missing, unreadable or over-budget member drops the
        // picture without error.
        if (id.isEmpty() || target.external) return;
        const auto bytes = package_.member(target.target);
        QImage image;
        if (!bytes || !image.loadFromData(*bytes)) return;
        // The URL ties the image format to the resource added just before, and the member path
        // keeps it distinct per image.
        const QUrl name(QStringLiteral("docx:") + target.target);
        document_.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat f;
        f.merge(format);
        f.setName(name.toString());
        const double scale = kLayoutUnitsPerPoint;
        // Without a usable extent, or with one of 20000 pt or more, the image keeps its natural
        // size.
        if (width > 0 && height > 0 && width < 20000 && height < 20000) {
            f.setWidth(width * scale);
            f.setHeight(height * scale);
        }
        cursor_.insertImage(f);
    }

    // Rows are added as they come; spans and vertical merges are applied at the end.
    void table(int depth) {
        // Beyond four levels of tables within tables, the cells' text is read into the surrounding
        // flow.
        if (++tableNesting_ > MaxTableNesting) {
            // Too deep: the cells' paragraphs come in one after another.
            flatTable(depth);
            --tableNesting_;
            return;
        }
        // A fresh block: the one before may belong to a list.
        if (needBlock_) cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QTextTable* t = nullptr;
        struct Merge {
            int row, column, rows, columns;
        };
        std::vector<Merge> merges;
        QHash<int, size_t> openVertical; // column -> its merge, while it goes on
        // The index of the table row the current tr fills; skipped rows do not advance it.
        int row = -1;
        while (xml_.readNextStartElement()) {
            if (!isW(xml_) || xml_.name() != u"tr") {
                xml_.skipCurrentElement();
                continue;
            }
            if (!t) {
                // The table is made at the first row, so a tbl without rows leaves no table
                // behind.
                t = cursor_.insertTable(1, 1, format);
            } else {
                if (qint64(t->rows() + 1) * t->columns() > MaxTableCells) {
                    xml_.skipCurrentElement();
                    continue;
                }
                t->appendRows(1);
            }
            ++row;
            int column = 0;
            while (xml_.readNextStartElement()) {
                if (!isW(xml_) || xml_.name() != u"tc" || column >= MaxColumns) {
                    xml_.skipCurrentElement();
                    continue;
                }
                int span = 1;
                bool continuesAbove = false;
                // Reads tcPr. gridSpan is clamped so the cell cannot reach past column 1000. A
                // vMerge without val, or with any val but "restart", continues the cell above.
                const auto properties = [&] {
                    while (xml_.readNextStartElement()) {
                        const QXmlStreamAttributes a = xml_.attributes();
                        if (xml_.name() == u"gridSpan")
                            span = std::clamp(wAttr(a, "val").toInt(), 1, MaxColumns - column);
                        else if (xml_.name() == u"vMerge")
                            continuesAbove = wAttr(a, "val") != u"restart";
                        xml_.skipCurrentElement();
                    }
                };
                // The table grows to fit before the cursor enters the cell. tcPr may widen the
                // span later, hence the second check.
                if (column + span > t->columns()) t->appendColumns(column + span - t->columns());
                // The cell's paragraphs go into the cell; its first block is there already.
                const QTextCursor outer = cursor_;
                const bool outerNeedBlock = needBlock_;
                QHash<QString, QTextList*> outerLists;
                outerLists.swap(lists_);
                cursor_ = t->cellAt(row, column).firstCursorPosition();
                needBlock_ = false;
                while (xml_.readNextStartElement()) {
                    if (isW(xml_) && xml_.name() == u"tcPr") {
                        properties();
                        if (column + span > t->columns())
                            t->appendColumns(column + span - t->columns());
                    } else {
                        readBlock(depth + 1);
                    }
                }
                // Restoring after the cell puts later cells and paragraphs back on the outer flow
                // with its own lists.
                cursor_ = outer;
                needBlock_ = outerNeedBlock;
                lists_.swap(outerLists);
                // Example: a column-0 cell with vMerge restart in row 0, then continuing cells in
                // rows 1 and 2. Row 1 adds the merge {0, 0, 2, span}, and row 2 raises it to 3
                // rows. A cell that does not continue ends the open merge in its column.
                if (span > 1) merges.push_back({row, column, 1, span});
                if (continuesAbove && openVertical.contains(column)) {
                    ++merges[openVertical[column]].rows;
                } else if (continuesAbove && row > 0) {
                    openVertical[column] = merges.size();
                    merges.push_back({row - 1, column, 2, span});
                } else {
                    openVertical.remove(column);
                }
                column += span;
            }
        }
        if (t) {
            // Merges are applied only after all rows exist, and only those that fit the table as
            // built.
            for (const Merge& m : merges)
                if (m.row + m.rows <= t->rows() && m.column + m.columns <= t->columns())
                    t->mergeCells(m.row, m.column, m.rows, m.columns);
            // The cursor moves to the block after the table, which is empty, so the next paragraph
            // reuses it.
            cursor_ = t->lastCursorPosition();
            cursor_.movePosition(QTextCursor::NextBlock);
            needBlock_ = false;
        }
        // Decremented on both paths, so sibling tables at the same depth count from the same
        // level.
        --tableNesting_;
    }

    // Keeps the order of rows and the paragraphs of cells, but no cell structure.
    void flatTable(int depth) {
        while (xml_.readNextStartElement()) {
            if (!isW(xml_) || xml_.name() != u"tr") {
                xml_.skipCurrentElement();
                continue;
            }
            while (xml_.readNextStartElement()) {
                if (!isW(xml_) || xml_.name() != u"tc") {
                    xml_.skipCurrentElement();
                    continue;
                }
                while (xml_.readNextStartElement())
                    readBlock(depth + 1);
            }
        }
    }

    // One element of a container of paragraphs.
    void readBlock(int depth) {
        const QStringView n = xml_.name();
        // depth counts nested containers and inline wrappers; elements beyond 256 are skipped
        // whole.
        if (depth > MaxDepth || !isW(xml_))
            xml_.skipCurrentElement();
        else if (n == u"p")
            paragraph(depth);
        else if (n == u"tbl")
            table(depth);
        else if (n == u"sdt" || n == u"sdtContent" || n == u"customXml" || n == u"ins")
            blocks(depth + 1);
        else
            xml_.skipCurrentElement();
    }

    QXmlStreamReader& xml_;
    const Styles& styles_;
    const QHash<QString, Relationship>& rels_;
    Package& package_;
    QTextDocument& document_;
    QTextCursor cursor_;
    // Open lists of the current container, keyed "numId/level"; swapped out while a cell is read.
    QHash<QString, QTextList*> lists_;
    // True once the current block holds a paragraph, so the next paragraph needs a new block.
    bool needBlock_ = false;
    // Field state lasts across runs and paragraphs, since a field's begin, separate and end may
    // lie in different runs.
    bool inFieldCode_ = false;
    QString fieldCode_;
    QString fieldLink_;
    int tableNesting_ = 0;
};

// The package's officeDocument relationship names the main part; without one, "word/document.xml"
// is assumed.
QString documentPartOf(Package& package) {
    if (const auto rels = package.member(QStringLiteral("_rels/.rels"))) {
        const auto r = readRelationships(*rels, QString());
        const Relationship main = r.value(QStringLiteral("type:officeDocument"));
        if (!main.target.isEmpty() && !main.external)
            return main.target.startsWith(QLatin1Char('/')) ? main.target.mid(1) : main.target;
    }
    return QStringLiteral("word/document.xml");
}

} // namespace

// Reads only [Content_Types].xml, up to 1 MB, and looks for the main content type of a document, a
// template or a macro-enabled document.
bool isDocxPackage(const QByteArray& package) {
    const auto types = readZipMember(package, QStringLiteral("[Content_Types].xml"), 1 << 20);
    return types && (types->contains("wordprocessingml.document.main+xml") ||
                     types->contains("wordprocessingml.template.main+xml") ||
                     types->contains("document.macroEnabled.main+xml"));
}

// Reads in order: the main part, its relationships, styles and numbering, each falling back to the
// usual path when no relationship names it, then the body. Only a missing main part or malformed
// XML gives false.
bool readDocx(const QByteArray& bytes, QTextDocument& document) {
    Package package(bytes);
    const QString part = documentPartOf(package);
    const auto content = package.member(part);
    if (!content) return false;
    QHash<QString, Relationship> rels;
    if (const auto r = package.member(relsPathOf(part)))
        rels = readRelationships(*r, folderOf(part));
    Styles styles;
    // Styles and numbering are niceties: the text reads without them.
    if (const auto s = package.member(rels.value(QStringLiteral("type:styles")).target.isEmpty()
                                          ? QStringLiteral("word/styles.xml")
                                          : rels.value(QStringLiteral("type:styles")).target))
        readStyles(*s, styles);
    if (const auto n = package.member(rels.value(QStringLiteral("type:numbering")).target.isEmpty()
                                          ? QStringLiteral("word/numbering.xml")
                                          : rels.value(QStringLiteral("type:numbering")).target))
        readNumbering(*n, styles);

    // The target document is emptied first, and the body builds into it in place.
    document.clear();
    QXmlStreamReader xml(*content);
    while (xml.readNextStartElement()) {
        // Continuing without a skip steps into the document element's children, so body is met
        // next.
        if (isW(xml) && xml.name() == u"document") continue; // descend
        if (isW(xml) && xml.name() == u"body")
            BodyReader(xml, styles, rels, package, document).blocks(0);
        else
            xml.skipCurrentElement();
    }
    // Malformed XML, including a body cut short, gives false and an empty document rather than a
    // partial one.
    if (xml.hasError()) {
        document.clear();
        return false;
    }
    return true;
}

} // namespace nib::convkit
