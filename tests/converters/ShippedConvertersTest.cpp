// The converters shipped with the editor, as registered beside it: round trips through
// HTML and Markdown keep the text and its common formatting.
#include "converters/ConverterGlue.h"
#include "converters/plugins/common/ZipArchive.h"
#include "richedit/TRichEdit98.h"
#include "richedit/rtf/Rtf.h"
#include "tests/converters/ShippedConvertersFixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace nib {
namespace {

class ShippedConvertersTest : public test::ShippedConvertersFixture {};

// One heading, a paragraph with bold, italic, underlined and linked words, then a bulleted and a
// numbered list of two items each; the round trip test looks for each of these after the file is
// read back.
const char* const Sample = "<h1>Titre du document</h1>"
                           "<p>Du texte <b>gras</b>, <i>italique</i>, <u>souligné</u> et un "
                           "<a href=\"https://exemple.org/page\">lien</a>.</p>"
                           "<ul><li>un</li><li>deux</li></ul>"
                           "<ol><li>premier</li><li>second</li></ol>";

// The formatting of the first fragment holding the text, when one does.
std::optional<QTextCharFormat> formatOf(const QTextDocument& doc, const QString& text) {
    // Walks every block and then every fragment in document order. A fragment is a run of text
    // with one character format, so the substring "gras" finds the bold run and returns the format
    // of that run.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    // Callers assert on the first lookup (gras) and dereference the later ones directly.
    return std::nullopt;
}

// Unlike formatOf, this matches the whole block text exactly and returns the list of the first
// such block, or null when that block is in no list.
QTextList* listOf(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text) return b.textList();
    return nullptr;
}

// Each shipped converter writes the same document and reads it back. The checks cover the text,
// the character formats, the link target and the kind and grouping of the lists.
TEST_F(ShippedConvertersTest, RoundTripsKeepTextAndFormatting) {
    const struct {
        const char* converter;
        const char* file;
    } cases[] = {{"Page HTML", "aller-retour.html"},
                 {"Markdown", "aller-retour.md"},
                 {"Texte OpenDocument", "aller-retour.odt"},
                 {"Document Word", "aller-retour.docx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter);
        TRichEdit98 source;
        source.setHtml(QString::fromUtf8(Sample));
        // Sends the document out as RTF and back in, so the export starts from the document the
        // editor's RTF reader builds and not the one setHtml built.
        source.streamIn(source.streamOut(StreamFormat::Rtf), StreamFormat::Rtf);
        ASSERT_TRUE(ExportWithConverter(temp.path(c.file), c.converter, source));

        TRichEdit98 back;
        ASSERT_TRUE(ImportWithConverter(temp.path(c.file), c.converter, back));
        const QTextDocument& doc = *back.document();
        EXPECT_TRUE(doc.toPlainText().contains("Titre du document"));
        EXPECT_TRUE(doc.toPlainText().contains("Du texte gras, italique, souligné et un lien."));
        ASSERT_TRUE(formatOf(doc, "gras"));
        // Uses at least Bold rather than exactly Bold, so a heavier weight read back still passes.
        EXPECT_GE(formatOf(doc, "gras")->fontWeight(), QFont::Bold);
        EXPECT_TRUE(formatOf(doc, "italique")->fontItalic());
        EXPECT_TRUE(formatOf(doc, "souligné")->fontUnderline());
        EXPECT_EQ(formatOf(doc, "lien")->anchorHref(), "https://exemple.org/page");
        // Checks that underlining did not spread from "souligné" to the start of the paragraph.
        EXPECT_FALSE(formatOf(doc, "Du texte")->fontUnderline());
        ASSERT_NE(listOf(doc, "un"), nullptr);
        // Both items of the bulleted list must share one QTextList object, so the list came back
        // as one list and not as two single-item lists.
        EXPECT_EQ(listOf(doc, "un"), listOf(doc, "deux"));
        ASSERT_NE(listOf(doc, "premier"), nullptr);
        EXPECT_TRUE(listOf(doc, "premier")->format().style() == QTextListFormat::ListDecimal);
        // Unloaded inside the loop so that each case loads its own converter; the fixture itself
        // unloads only once, after the whole test.
        UnloadConverter();
    }
    // No message box was raised by any of the four round trips.
    EXPECT_TRUE(prompter().asked.empty());
}

TEST_F(ShippedConvertersTest, MarkdownKeepsTextThatLooksLikeMarkup) {
    // Each text is full of characters Markdown treats as syntax: a line starting with a number and
    // a full stop, leading list and heading signs, emphasis, links, code, entities, backslashes,
    // strikethrough and table pipes. There is also formatting inside a word, spaces at the edges
    // of bold runs and a hard line break. The second string is split after its escape because a
    // hex escape takes every hex digit that follows, and the letter e would otherwise join it.
    const char* const texts[] = {
        // Longer than a line of 80 columns, ending on a link and a full stop.
        "Une phrase assez longue pour passer la marge habituelle des lignes, suivie d'un "
        "<a href=\"https://exemple.org/a_b(c)\">lien</a>.",
        "2024. Une ann\xc3\xa9"
        "e, - un tiret, + un plus, # pas un titre",
        "* pas une liste _ni_ **gras** [ni](lien) `code` &amp; &lt;b&gt; \\ ~~barr\xc3\xa9~~ | a",
        "sou<u>lig</u>n\xc3\xa9 au milieu du mot",
        "<b>gras <i>et italique</i></b><i> puis italique</i> et <b> gras </b>espac\xc3\xa9",
        "ligne un<br>ligne deux",
    };
    for (const char* html : texts) {
        SCOPED_TRACE(html);
        TRichEdit98 source;
        source.setHtml(QString::fromUtf8(html));
        // The expected text is taken from the editor and not from the HTML, so tags and entities
        // are already resolved the way the editor shows them.
        const QString text = source.document()->toPlainText();
        ASSERT_TRUE(ExportWithConverter(temp.path("texte.md"), "Markdown", source));
        TRichEdit98 back;
        ASSERT_TRUE(ImportWithConverter(temp.path("texte.md"), "Markdown", back));
        // Both sides are compared as std::string so that gtest prints them on a mismatch, followed
        // by the Markdown that was written.
        EXPECT_EQ(back.document()->toPlainText().toStdString(), text.toStdString())
            << temp.read("texte.md").toStdString();
    }
    EXPECT_TRUE(prompter().asked.empty());
}

// A level 1 heading, a level 3 heading and body text are imported from both HTML and Markdown.
// Their point sizes must fall in that order: Grand is larger than Moyen, and Moyen is larger than
// Texte.
TEST_F(ShippedConvertersTest, ImportedHeadingsStayLargerThanTheText) {
    const struct {
        const char* converter;
        const char* file;
        const char* content;
    } cases[] = {
        {"Page HTML", "titres.html", "<h1>Grand</h1><h3>Moyen</h3><p>Texte</p>"},
        {"Markdown", "titres.md", "# Grand\n\n### Moyen\n\nTexte\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter);
        TRichEdit98 editor;
        // temp.write returns the path of the file it wrote, so the file can be written and
        // imported in one step.
        ASSERT_TRUE(ImportWithConverter(temp.write(c.file, c.content), c.converter, editor));
        const QTextDocument& doc = *editor.document();
        const double text = formatOf(doc, "Texte")->font().pointSizeF();
        EXPECT_GT(formatOf(doc, "Moyen")->font().pointSizeF(), text);
        EXPECT_GT(formatOf(doc, "Grand")->font().pointSizeF(),
                  formatOf(doc, "Moyen")->font().pointSizeF());
    }
}

// The paragraph holds single bytes that do not form valid UTF-8 sequences. The expected text
// appears only if the import decodes them with the charset given in the meta tag.
TEST_F(ShippedConvertersTest, HtmlImportHonoursTheDeclaredCharset) {
    const QString file =
        temp.write("latin1.html", "<html><head><meta charset=\"iso-8859-1\"></head><body>"
                                  "<p>\xe9t\xe9 \xe0 la plage</p></body></html>");
    TRichEdit98 editor;
    ASSERT_TRUE(ImportWithConverter(file, "Page HTML", editor));
    EXPECT_TRUE(editor.text().contains(QString::fromUtf8("été à la plage")));
}

TEST_F(ShippedConvertersTest, OpenDocumentExportWritesAnOdfPackage) {
    TRichEdit98 editor;
    editor.setHtml(QString::fromUtf8(Sample));
    ASSERT_TRUE(ExportWithConverter(temp.path("doc.odt"), "Texte OpenDocument", editor));
    const QByteArray odt = temp.read("doc.odt");
    // An OpenDocument package is a ZIP file, so it must begin with the ZIP local header signature
    // and hold the OpenDocument text mimetype.
    EXPECT_TRUE(odt.startsWith("PK\x03\x04"));
    EXPECT_TRUE(odt.contains("application/vnd.oasis.opendocument.text"));
}

// Merged cells go out as merged cells: spans in HTML, spanned cells in OpenDocument.
TEST_F(ShippedConvertersTest, ExportsKeepMergedTableCells) {
    TRichEdit98 editor;
    QTextCursor cursor(editor.document());
    // A 3 × 3 table whose cells hold c<row><column>, for example c12 for row 1 and column 2.
    QTextTable* table = cursor.insertTable(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(
                QStringLiteral("c%1%2").arg(r).arg(c));
    // Cells (0,0) and (0,1) become one cell.
    table->mergeCells(0, 0, 1, 2); // across
    // Cells (1,2) and (2,2) become one cell.
    table->mergeCells(1, 2, 2, 1); // down

    ASSERT_TRUE(ExportWithConverter(temp.path("table.html"), "Page HTML", editor));
    const QString html = QString::fromUtf8(temp.read("table.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("colspan=\"2\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("rowspan=\"2\""))) << html.toStdString();
    // The table has 9 cells; the two merges each cover one cell, so 7 cells are left to write.
    EXPECT_EQ(html.count(QStringLiteral("<td")), 7);

    ASSERT_TRUE(ExportWithConverter(temp.path("table.odt"), "Texte OpenDocument", editor));
    const std::optional<QByteArray> content =
        convkit::readZipMember(temp.read("table.odt"), QStringLiteral("content.xml"), 1 << 24);
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(content->contains("table:number-columns-spanned=\"2\"")) << content->toStdString();
    EXPECT_TRUE(content->contains("table:number-rows-spanned=\"2\"")) << content->toStdString();
}

// A long table, which the editor holds in parts, goes out as the one table it is.
TEST_F(ShippedConvertersTest, ALongTableGoesOutAsOneTable) {
    // The RTF builds 2500 rows of two cells each, with right edges at 3000 and 6000 twips. One
    // paragraph comes before the table and one after it.
    QByteArray rtf = "{\\rtf1\\ansi Avant.\\par\n";
    for (int r = 0; r < 2500; ++r)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\cell b\\cell\\row\n";
    rtf += "\\pard Fin.\\par}";
    TRichEdit98 editor;
    editor.streamIn(rtf, StreamFormat::Rtf, false);
    // A precondition: the editor must really have split the table into several child frames, or
    // the test would not cover the split case.
    ASSERT_GT(editor.document()->rootFrame()->childFrames().size(), 1) << "held in parts";

    ASSERT_TRUE(ExportWithConverter(temp.path("long.html"), "Page HTML", editor));
    const QString html = QString::fromUtf8(temp.read("long.html"));
    EXPECT_EQ(html.count(QStringLiteral("<table")), 1);
    // Exactly 2500 rows, so the parts were joined without adding or losing a row.
    EXPECT_EQ(html.count(QStringLiteral("<tr")), 2500);

    ASSERT_TRUE(ExportWithConverter(temp.path("long.md"), "Markdown", editor));
    const QString markdown = QString::fromUtf8(temp.read("long.md"));
    // Only one line is the Markdown header separator, so the parts did not each start a table of
    // their own.
    EXPECT_EQ(markdown.split(QLatin1Char('\n')).count(QStringLiteral("| --- | --- |")), 1)
        << "one heading row";
}

// What the editor holds after an import comes back from RTF: the exports find its headings
// again, and keep its lists, tables, links and pictures.
TEST_F(ShippedConvertersTest, HtmlAndMarkdownExportsKeepTheDocumentsStructure) {
    // The picture is written beside source.html, so the relative src in the page finds it.
    QImage red(6, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(temp.path("rouge.png"), "PNG");
    const QString page = temp.write(
        "source.html",
        "<h1>Titre du document</h1><p>Du texte et un <a href=\"https://exemple.org/page\">lien"
        "</a>.</p><ul><li>un</li><li>deux</li></ul><ol><li>premier</li><li>second</li></ol>"
        "<table><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td><td>B2</td></tr></table>"
        "<p>image <img src=\"rouge.png\"> fin</p>");
    TRichEdit98 source;
    ASSERT_TRUE(ImportWithConverter(page, "Page HTML", source));

    ASSERT_TRUE(ExportWithConverter(temp.path("page.html"), "Page HTML", source));
    const QString html = QString::fromUtf8(temp.read("page.html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html>")) << html.left(100).toStdString();
    // Besides the elements, the picture must be embedded as a base64 data URI, so the exported
    // page does not depend on rouge.png.
    for (const char* part :
         {"<meta charset=\"utf-8\">", "<h1>", "<ul>\n<li>", "<ol>\n<li>", "<table>", "<td>",
          "<a href=\"https://exemple.org/page\">", "<img src=\"data:image/png;base64,"})
        EXPECT_TRUE(html.contains(part)) << part;
    // Every element opened is closed, in order.
    QStringList open;
    // Matches an opening or closing tag of the listed elements that is followed by a space or a
    // ">". Capture 1 holds the slash and capture 2 the element name. Elements that are never
    // closed, such as img, br and meta, are left out of the list.
    static const QRegularExpression tag(
        "<(/?)(h[1-6]|p|ul|ol|li|table|tr|td|a|strong|em|span)[ >]");
    // A stack check: each opening tag is pushed, and each closing tag must match the element that
    // was opened last.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            open << m.captured(2);
        } else {
            // A closing tag with nothing open stops the test at once.
            ASSERT_FALSE(open.isEmpty()) << m.captured(0).toStdString();
            EXPECT_EQ(open.takeLast(), m.captured(2));
        }
    }
    EXPECT_TRUE(open.isEmpty()) << open.join(' ').toStdString();

    ASSERT_TRUE(ExportWithConverter(temp.path("notes.md"), "Markdown", source));
    const QString md = QString::fromUtf8(temp.read("notes.md"));
    // The expected Markdown: the link target is wrapped in angle brackets, the table's first row
    // becomes its header with the separator below it, and the picture is inlined as a data URI.
    for (const char* part :
         {"# Titre du document\n", "[lien](<https://exemple.org/page>)", "- un\n- deux",
          "1. premier\n2. second", "| A1 | B1 |\n| --- | --- |", "![image](data:image/png;base64,"})
        EXPECT_TRUE(md.contains(part)) << part << "\n" << md.left(400).toStdString();

    // Both read back with their words and their picture.
    for (const auto& [file, converter] :
         {std::pair{"page.html", "Page HTML"}, std::pair{"notes.md", "Markdown"}}) {
        SCOPED_TRACE(file);
        TRichEdit98 back;
        ASSERT_TRUE(ImportWithConverter(temp.path(file), converter, back));
        // simplified() turns the block breaks and runs of whitespace into single spaces, so the
        // words can be matched as one line. startsWith allows the picture paragraph that follows.
        const QString text = back.document()->toPlainText().simplified();
        EXPECT_TRUE(text.startsWith("Titre du document Du texte et un lien. un deux premier "
                                    "second A1 B1 A2 B2"))
            << text.toStdString();
        // Counts image fragments across every block; exactly one must come back.
        int pictures = 0;
        for (QTextBlock b = back.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                pictures += it.fragment().charFormat().isImageFormat();
        EXPECT_EQ(pictures, 1);
    }
    EXPECT_TRUE(prompter().asked.empty());
}

// A list whose numbers the editor does not draw (cyclic signs here) shows the markers its
// producer printed, in its text: the exports show them once, and no number of their own.
TEST_F(ShippedConvertersTest, ExportsShowPrintedListMarkersOnce) {
    TRichEdit98 source;
    ASSERT_TRUE(readRtf(
        "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc30{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}\\listid3}}{\\*\\listoverridetable{\\listoverride\\listid3\\ls1}}"
        "\\pard\\ls1{\\listtext \\u30002?.\\tab}first\\par"
        "\\pard\\ls1{\\listtext \\u20057?.\\tab}second\\par}",
        *source.document()));
    ASSERT_TRUE(ExportWithConverter(temp.path("cycle.html"), "Page HTML", source));
    const QString html = QString::fromUtf8(temp.read("cycle.html"));
    // The items go out in an unnumbered list with list-style-type none, so no bullet or number is
    // drawn besides the printed marker.
    EXPECT_TRUE(html.contains(QStringLiteral("<ul style=\"list-style-type:none\">\n<li>")))
        << html.toStdString();
    // The marker 0x7532 appears exactly once, so it was not also written a second time.
    EXPECT_EQ(html.count(QChar(0x7532)), 1);
    ASSERT_TRUE(ExportWithConverter(temp.path("cycle.md"), "Markdown", source));
    const QString md = QString::fromUtf8(temp.read("cycle.md"));
    // In Markdown the items become paragraphs that start with their own marker and a full stop,
    // separated by a blank line, with no "- " or "1. " prefix that a reader would number again.
    EXPECT_TRUE(md.startsWith(QStringLiteral("\u7532."))) << md.toStdString();
    EXPECT_TRUE(md.contains(QStringLiteral("\n\n\u4E59."))) << md.toStdString();
}

} // namespace
} // namespace nib
