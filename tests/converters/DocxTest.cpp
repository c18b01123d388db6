// Word packages, read and written by our own converter: what Word writes (styles over
// styles, numbering, links as fields, merged cells, pictures), what we write read back,
// and damaged or hostile packages refused with a message.
#include "converters/ConversionMessages.h"
#include "converters/ConverterGlue.h"
#include "converters/plugins/common/ZipWriter.h"
#include "converters/plugins/docx/DocxReader.h"
#include "converters/plugins/docx/DocxWriter.h"
#include "richedit/CharFormat.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ShippedConvertersFixture.h"
#include "tests/support/RedPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace nib {
namespace {

using convkit::ZipWriter;

// The four prefixes the test XML uses: w for the body, r for relationship ids, wp and a for the
// drawing.
const QByteArray Namespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

// A package as Word lays it out, around the body given.
QByteArray docxPackage(const QByteArray& body, const QByteArray& styles = {},
                       const QByteArray& numbering = {}) {
    // Every package gets the content types, the root relationship to word/document.xml, and two
    // document relationships the body may refer to: rId9, an external link, and rIdImg,
    // media/rouge.png. Styles and numbering are added only when given.
    ZipWriter zip;
    zip.add("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    zip.add("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.add("word/_rels/document.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/hyperlink\" Target=\"https://exemple.org/page\" "
            "TargetMode=\"External\"/>"
            "<Relationship Id=\"rIdImg\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/image\" Target=\"media/rouge.png\"/></Relationships>");
    zip.add("word/document.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document " +
                Namespaces + "><w:body>" + body + "<w:sectPr/></w:body></w:document>");
    if (!styles.isEmpty())
        zip.add("word/styles.xml", "<w:styles " + Namespaces + ">" + styles + "</w:styles>");
    if (!numbering.isEmpty())
        zip.add("word/numbering.xml",
                "<w:numbering " + Namespaces + ">" + numbering + "</w:numbering>");
    // The picture rIdImg names, an 8 by 4 red PNG, is in every package.
    zip.add("word/media/rouge.png", test::redPng(8, 4), true);
    return zip.finish();
}

// Always emits a pPr element, empty when no properties are given, and keeps the spaces in the
// text.
QByteArray paragraph(const QByteArray& text, const QByteArray& properties = {}) {
    return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r></w:p>";
}

// Returns the first block whose text contains the given text, or an invalid block when none does.
QTextBlock blockOf(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text)) return b;
    return {};
}

// Returns the character format of the first fragment containing the text, or a default format when
// none does, so checks on it fail rather than crash.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    return {};
}

// Sizes are in half-points: the defaults give DejaVu Serif at 22 = 11 pt. Titre1 is based on
// Normal and adds bold at 32 = 16 pt. Sous is based on Titre1, turns bold off and adds italic,
// keeping 16 pt. Emphase is a character style that only sets italic.
const QByteArray WordStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Serif\"/>"
    "<w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Titre1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Sous\"><w:name w:val=\"Sous-titre\"/>"
    "<w:basedOn w:val=\"Titre1\"/><w:rPr><w:b w:val=\"0\"/><w:i/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Emphase\"><w:name w:val=\"Emphase\"/>"
    "<w:rPr><w:i/></w:rPr></w:style>";

// numId 1 points to abstract list 0, which is decimal; numId 2 points to abstract list 1, which
// uses bullets.
const QByteArray WordNumbering =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
    "</w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">"
    "<w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";

// Covers heading styles, direct paragraph and run formatting, deleted text, a tab, a hyperlink
// element and a HYPERLINK field, two numbered items and one bulleted item, a table, an inline
// picture and a final paragraph.
QByteArray wordBody() {
    const QByteArray numbered = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
    const QByteArray bullet = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr>";
    // Indents are in twips. The table has four rows: A1 and B1; one cell spanning both columns;
    // haut starting a vertical merge next to x; and the merged continuation, holding an empty
    // paragraph, next to y. The drawing's extent of 762000 by 381000 EMU is 60 by 30 points, at
    // 12700 EMU per point.
    return paragraph("Grand titre", "<w:pStyle w:val=\"Titre1\"/>") +
           paragraph("Sous le titre", "<w:pStyle w:val=\"Sous\"/>") +
           "<w:p><w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\" w:firstLine=\"360\"/>"
           "</w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>gras</w:t></w:r><w:r><w:t xml:space=\"preserve\""
           "> et </w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"Emphase\"/></w:rPr><w:t>penché</w:t>"
           "</w:r><w:r><w:rPr><w:u w:val=\"single\"/><w:color w:val=\"FF0000\"/><w:sz "
           "w:val=\"28\"/><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>rouge</w:t></w:r>"
           "<w:del><w:r><w:delText>effacé</w:delText></w:r></w:del><w:r><w:tab/><w:t>gardé</w:t>"
           "</w:r></w:p>"
           "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>lien</w:t></w:r></w:hyperlink>"
           "<w:r><w:t xml:space=\"preserve\"> puis </w:t></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space="
           "\"preserve\"> HYPERLINK \"https://champ.example/\" </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>champ</w:t></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" +
           paragraph("premier", numbered) + paragraph("second", numbered) +
           paragraph("puce", bullet) +
           "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>"
           "<w:tr><w:tc>" +
           paragraph("A1") + "</w:tc><w:tc>" + paragraph("B1") +
           "</w:tc></w:tr>"
           "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>" +
           paragraph("fusion") +
           "</w:tc></w:tr>"
           "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr>" +
           paragraph("haut") + "</w:tc><w:tc>" + paragraph("x") +
           "</w:tc></w:tr>"
           "<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc>" +
           paragraph("y") + "</w:tc></w:tr></w:tbl>" +
           "<w:p><w:r><w:t xml:space=\"preserve\">image </w:t></w:r><w:r><w:drawing><wp:inline>"
           "<wp:extent cx=\"762000\" cy=\"381000\"/><a:graphic><a:graphicData><a:blip "
           "r:embed=\"rIdImg\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>" +
           paragraph("fin");
}

TEST(DocxReaderTest, ReadsWhatWordWrites) {
    QTextDocument doc;
    // Detection and reading are each given the same package, built separately.
    ASSERT_TRUE(convkit::isDocxPackage(docxPackage(wordBody(), WordStyles, WordNumbering)));
    ASSERT_TRUE(convkit::readDocx(docxPackage(wordBody(), WordStyles, WordNumbering), doc));
    const QString text = doc.toPlainText();
    // Runs join with no separator, so penché and rouge meet. The deleted text and the field
    // instruction leave no text behind, and the tab is kept.
    EXPECT_TRUE(text.startsWith("Grand titre\nSous le titre\ngras et penchérouge\tgardé\n"
                                "lien puis champ\npremier\nsecond\npuce\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("effacé"));
    EXPECT_TRUE(text.trimmed().endsWith("fin"));

    // Styles over styles, and over the document's defaults.
    EXPECT_EQ(blockOf(doc, "Grand titre").blockFormat().headingLevel(), 1);
    // 16 pt comes from Titre1's sz of 32 half-points.
    EXPECT_EQ(formatOf(doc, "Grand titre").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, "Grand titre").fontPointSize(), 16);
    // Sous turns off the bold it inherits from Titre1 but keeps its size.
    EXPECT_EQ(formatOf(doc, "Sous le titre").fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatOf(doc, "Sous le titre").fontItalic());
    EXPECT_EQ(formatOf(doc, "Sous le titre").fontPointSize(), 16);
    EXPECT_EQ(formatOf(doc, "gardé").fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    // A paragraph with no style falls back to the document defaults: the font and 22 half-points.
    EXPECT_EQ(formatOf(doc, "gardé").fontPointSize(), 11);

    // Paragraph and run formatting.
    const QTextBlockFormat centred = blockOf(doc, "gras").blockFormat();
    EXPECT_EQ(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The indents are compared after the same twips conversion the reader is expected to apply.
    EXPECT_DOUBLE_EQ(centred.leftMargin(), twipsToLayout(720));
    EXPECT_DOUBLE_EQ(centred.textIndent(), twipsToLayout(360));
    EXPECT_EQ(formatOf(doc, "gras").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, "penché").fontItalic());
    const QTextCharFormat red = formatOf(doc, "rouge");
    EXPECT_TRUE(red.fontUnderline());
    EXPECT_EQ(red.foreground().color(), QColor(Qt::red));
    // Comes from the run's sz of 28 half-points.
    EXPECT_EQ(red.fontPointSize(), 14);
    EXPECT_EQ(red.verticalAlignment(), QTextCharFormat::AlignSuperScript);

    // Links, as elements and as fields.
    EXPECT_EQ(formatOf(doc, "lien").anchorHref(), "https://exemple.org/page");
    EXPECT_EQ(formatOf(doc, "champ").anchorHref(), "https://champ.example/");
    // The text between the two links carries no anchor.
    EXPECT_FALSE(formatOf(doc, "puis").isAnchor());

    // Lists.
    QTextList* numbered = blockOf(doc, "premier").textList();
    ASSERT_NE(numbered, nullptr);
    // Both numbered paragraphs share one list, because they share numId 1.
    EXPECT_EQ(blockOf(doc, "second").textList(), numbered);
    EXPECT_EQ(numbered->format().style(), QTextListFormat::ListDecimal);
    ASSERT_NE(blockOf(doc, "puce").textList(), nullptr);
    EXPECT_NE(blockOf(doc, "puce").textList()->format().style(), QTextListFormat::ListDecimal);
    // The paragraph after the table belongs to no list.
    EXPECT_EQ(blockOf(doc, "fin").textList(), nullptr);

    // The table, its spans and merges.
    QTextTable* table = QTextCursor(blockOf(doc, "A1")).currentTable();
    ASSERT_NE(table, nullptr);
    // The table has four rows and two columns, as its grid says. The second row's first cell spans
    // both columns, and the third row's first cell also covers the fourth row.
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(2, 0).rowSpan(), 2);
    EXPECT_EQ(QTextCursor(blockOf(doc, "y")).currentTable(), table);

    // The picture, at the size the drawing shows it: 60 x 30 points.
    bool picture = false;
    // Scans from the image paragraph onwards until an image fragment turns up; its name must
    // resolve to an image resource that loads.
    for (QTextBlock b = blockOf(doc, "image"); b.isValid() && !picture; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.name()))
                                 .value<QImage>()
                                 .isNull());
                // 60 points, from 762000 EMU, expressed in layout units.
                EXPECT_DOUBLE_EQ(f.width(), 60 * kLayoutUnitsPerPoint);
                picture = true;
            }
    EXPECT_TRUE(picture);
}

TEST(DocxReaderTest, DeepNestingAndExpansionStayBounded) {
    // Content controls nested far beyond any real document, and tables in tables.
    QByteArray deep;
    // 100000 levels of content controls around a single paragraph.
    for (int i = 0; i < 100000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    deep += paragraph("profond");
    for (int i = 0; i < 100000; ++i)
        deep += "</w:sdtContent></w:sdt>";
    QByteArray tables;
    // 5000 tables, each nested in the previous table's only cell.
    for (int i = 0; i < 5000; ++i)
        tables += "<w:tbl><w:tr><w:tc>";
    tables += paragraph("cellule");
    for (int i = 0; i < 5000; ++i)
        tables += "</w:tc></w:tr></w:tbl>";
    for (const QByteArray& body : {deep, tables}) {
        QTextDocument doc;
        ASSERT_TRUE(
            convkit::readDocx(docxPackage(paragraph("avant") + body + paragraph("après")), doc));
        // Simplified so that whitespace left by table cells does not matter; the text before and
        // after the nesting must both survive.
        const QString text = doc.toPlainText().simplified();
        EXPECT_TRUE(text.startsWith("avant")) << text.left(60).toStdString();
        EXPECT_TRUE(text.endsWith("après"));
        // Few enough levels of tables that laying them out stays quick.
        test::application();
        int levels = 0;
        // Follows the first child frame at each level to measure how deeply tables are nested; the
        // reader is expected to leave at most 4 levels out of 5000.
        for (const QTextFrame* f = doc.rootFrame(); f;) {
            const QList<QTextFrame*> children = f->childFrames();
            f = children.isEmpty() ? nullptr : children.first();
            if (f) ++levels;
        }
        ASSERT_LE(levels, 4);
        // A width of 600 and no height limit; a positive height shows that the layout completed.
        doc.setPageSize(QSizeF(600, -1));
        EXPECT_GT(doc.documentLayout()->documentSize().height(), 0);
    }

    // A member whose size says it would expand past the budget is refused before it is
    // expanded; one that holds more than its size says is refused as well.
    for (const quint32 claimed : {600u * 1024 * 1024, 1000u}) {
        ZipWriter zip;
        zip.add("[Content_Types].xml", "wordprocessingml.document.main+xml");
        zip.add("word/document.xml", "<w:document " + Namespaces + "><w:body>" +
                                         paragraph(QByteArray(1 << 20, 'a')) +
                                         "</w:body></w:document>");
        QByteArray package = zip.finish();
        // The last central directory record belongs to word/document.xml, the last member added.
        const qsizetype entry = package.lastIndexOf("PK\x01\x02");
        for (int i = 0; i < 4; ++i)
            package[entry + 24 + i] = char(claimed >> (8 * i) & 0xff);
        QTextDocument doc;
        EXPECT_FALSE(convkit::readDocx(package, doc)) << claimed;
    }
}

TEST(DocxWriterTest, WhatWeWriteReadsBackWithItsStructure) {
    QTextDocument source;
    ASSERT_TRUE(convkit::readDocx(docxPackage(wordBody(), WordStyles, WordNumbering), source));
    // Written from the document that was read, so only what the reader kept can come back.
    const QByteArray written = convkit::writeDocx(source);
    ASSERT_TRUE(convkit::isDocxPackage(written));
    QTextDocument back;
    ASSERT_TRUE(convkit::readDocx(written, back));
    // Compared simplified, so only differences in whitespace are tolerated.
    EXPECT_EQ(back.toPlainText().simplified(), source.toPlainText().simplified());
    EXPECT_EQ(blockOf(back, "Grand titre").blockFormat().headingLevel(), 1);
    EXPECT_EQ(formatOf(back, "gras").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(back, "penché").fontItalic());
    EXPECT_EQ(formatOf(back, "rouge").foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatOf(back, "lien").anchorHref(), "https://exemple.org/page");
    EXPECT_EQ(blockOf(back, "gras").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    ASSERT_NE(blockOf(back, "premier").textList(), nullptr);
    EXPECT_EQ(blockOf(back, "premier").textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(blockOf(back, "second").textList(), blockOf(back, "premier").textList());
    QTextTable* table = QTextCursor(blockOf(back, "A1")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(2, 0).rowSpan(), 2);
    // The picture is written under a name of the writer's own choosing, not the source's
    // rouge.png.
    EXPECT_TRUE(written.contains("media/image1.png"));
}

// Runs the shipped converters, reached by the name Document Word.
class DocxConverterTest : public test::ShippedConvertersFixture {};

TEST_F(DocxConverterTest, ImportsAndExportsThroughTheEditor) {
    const QString file =
        temp.write("lettre.docx", docxPackage(wordBody(), WordStyles, WordNumbering));
    TRichEdit98 editor;
    // Imported by converter name, through the converter library, into a real editor.
    ASSERT_TRUE(ImportWithConverter(file, "Document Word", editor));
    EXPECT_TRUE(editor.document()->toPlainText().startsWith("Grand titre\nSous le titre\n"));
    // At least bold, so a heavier weight also passes.
    EXPECT_TRUE(formatOf(*editor.document(), "gras").fontWeight() >= QFont::Bold);
    EXPECT_EQ(formatOf(*editor.document(), "lien").anchorHref(), "https://exemple.org/page");

    // Exported, then imported again into a second editor, whose plain text must match the first
    // one's.
    ASSERT_TRUE(ExportWithConverter(temp.path("copie.docx"), "Document Word", editor));
    TRichEdit98 back;
    ASSERT_TRUE(ImportWithConverter(temp.path("copie.docx"), "Document Word", back));
    EXPECT_EQ(back.document()->toPlainText().simplified(),
              editor.document()->toPlainText().simplified());
    EXPECT_TRUE(prompter().asked.empty());
}

TEST_F(DocxConverterTest, DamagedPackagesAreRefusedWithAMessage) {
    // A valid one-paragraph package, which the cut and changed cases start from.
    const QByteArray good = docxPackage(paragraph("Bonjour"));
    ZipWriter noDocument;
    noDocument.add("[Content_Types].xml", "wordprocessingml.document.main+xml");
    ZipWriter notXml;
    notXml.add("[Content_Types].xml", "wordprocessingml.document.main+xml");
    notXml.add("word/document.xml", "<w:document><w:body><w:p>");
    const struct {
        const char* title;
        QByteArray bytes;
    } cases[] = {
        {"plain text named .docx", "Bonjour"},
        {"cut short", good.left(good.size() / 2)},
        {"one byte of a member changed",
         [&] {
             QByteArray b = good;
             // Adding 17, the length of the member name, steps past its first occurrence, the one
             // in the member's local header.
             const qsizetype at = b.indexOf("word/document.xml") + 17; // its deflated data
             // Flipping bits in one byte of the member must be caught, so that the import refuses
             // the package.
             b[at + 10] = char(b[at + 10] ^ 0x55);
             return b;
         }()},
        {"no document", noDocument.finish()},
        {"a document that is not XML", notXml.finish()},
    };
    // Each case must produce exactly one message naming the file, and must leave the old text
    // untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompter().asked.clear();
        prompter().then(test::Answer::button_(ButtonOk));
        // Every case uses the same file name, which the message check looks for.
        const QString file = temp.write("abime.docx", c.bytes);
        TRichEdit98 editor;
        editor.setPlainText("ancien contenu");
        EXPECT_FALSE(ImportWithConverter(file, "Document Word", editor));
        ASSERT_EQ(prompter().messages().size(), 1);
        EXPECT_TRUE(prompter().messages()[0].contains("abime.docx"));
        EXPECT_EQ(editor.document()->toPlainText(), "ancien contenu");
    }
}

} // namespace
} // namespace nib
