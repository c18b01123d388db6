// Importing OpenDocument Text through the shipped converter, from packages made here: what
// office suites write (styles over styles, blanks, lists, links) and what damaged files hold.
#include "converters/ConversionMessages.h"
#include "converters/ConverterGlue.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ShippedConvertersFixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <zlib.h>

namespace nib {
namespace {

// Writes the low byte first, as zip fields are little-endian: 0x0403 becomes 03 04.
void u16(QByteArray& to, quint16 v) {
    to += char(v & 0xff);
    to += char(v >> 8);
}
// Two 16-bit halves, low half first, so 0x04034b50 comes out as the bytes "PK" 03 04.
void u32(QByteArray& to, quint32 v) {
    u16(to, quint16(v & 0xffff));
    u16(to, quint16(v >> 16));
}

// A zip archive of stored members, as packages begin with their "mimetype".
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    QByteArray out, directory;
    for (const auto& [name, data] : members) {
        // zlib's crc32 over the member's bytes; because members are stored uncompressed, the same
        // value serves both headers and both sizes equal data.size().
        const quint32 crc =
            crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        // Where this member's local header starts, recorded for its central directory entry.
        const quint32 offset = quint32(out.size());
        u32(out, 0x04034b50);
        // Method 0 means stored; time and date are left at zero.
        for (quint16 v : {20, 0, 0, 0, 0})
            u16(out, v); // version, flags, stored, time, date
        for (quint32 v : {crc, quint32(data.size()), quint32(data.size())})
            u32(out, v);
        // Name length, then an extra field length of 0, so the data follows the name directly.
        u16(out, quint16(name.size()));
        u16(out, 0);
        out += name + data;
        // Central directory entry for the same member, built in a separate buffer and appended
        // after all the data.
        u32(directory, 0x02014b50);
        // Version made by, version needed, flags, method, time and date.
        for (quint16 v : {20, 20, 0, 0, 0, 0})
            u16(directory, v);
        for (quint32 v : {crc, quint32(data.size()), quint32(data.size())})
            u32(directory, v);
        // Name, extra and comment lengths, disk number and internal attributes, all zero except
        // the name length.
        for (quint16 v : {quint16(name.size()), quint16(0), quint16(0), quint16(0), quint16(0)})
            u16(directory, v);
        // External attributes 0, then the offset of the local header saved above.
        u32(directory, 0);
        u32(directory, offset);
        directory += name;
    }
    // The directory starts where the last member's data ends.
    const quint32 directoryAt = quint32(out.size());
    out += directory;
    // End-of-central-directory record: disk numbers 0, entry count on this disk and in total,
    // directory size and offset, empty comment.
    u32(out, 0x06054b50);
    for (quint16 v : {quint16(0), quint16(0), quint16(members.size()), quint16(members.size())})
        u16(out, v);
    u32(out, quint32(directory.size()));
    u32(out, directoryAt);
    u16(out, 0);
    return out;
}

// Prefixes used by the XML in package() and in the tests' styles and bodies; without them the
// content would not be namespace-well-formed.
const QByteArray Namespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

QByteArray package(const QByteArray& body, const QByteArray& automaticStyles = {},
                   const QByteArray& commonStyles = {}) {
    return storedZip(
        {{"mimetype", "application/vnd.oasis.opendocument.text"},
         {"styles.xml", "<office:document-styles " + Namespaces + "><office:styles>" +
                            commonStyles + "</office:styles></office:document-styles>"},
         {"content.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + Namespaces +
              "><office:font-face-decls><style:font-face style:name=\"F1\" "
              "svg:font-family=\"'DejaVu Serif'\"/></office:font-face-decls>"
              "<office:automatic-styles>" +
              automaticStyles + "</office:automatic-styles><office:body><office:text>" + body +
              "</office:text></office:body></office:document-content>"}});
}

class OdtImportTest : public test::ShippedConvertersFixture {
protected:
    // Writes the bytes as document.odt in the fixture's temporary folder and imports it with the
    // converter named "Texte OpenDocument", returning that call's result.
    bool import(const QByteArray& odt, TRichEdit98& editor) {
        return ImportWithConverter(temp.write("document.odt", odt), "Texte OpenDocument", editor);
    }
};

// Finds the first occurrence of text and moves the cursor to one past its start, since a cursor's
// charFormat is that of the character before it, which here is the text's first character. If the
// text is absent the EXPECT fails and position 0 is used.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& text) {
    const int at = doc.toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    // QTextCursor takes a non-const document; the cursor only reads from it.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(at + 1);
    return c.charFormat();
}

// Returns the first block whose text contains the string, or an invalid block when none does.
QTextBlock blockOf(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text)) return b;
    return {};
}

TEST_F(OdtImportTest, ReadsTextStylesListsAndLinksAsSuitesWriteThem) {
    // Font size 11pt comes only from the paragraph default style in styles.xml, and "Centre" is a
    // common style that P1 in content.xml inherits from.
    const QByteArray common =
        "<style:default-style style:family=\"paragraph\"><style:text-properties "
        "fo:font-size=\"11pt\"/></style:default-style>"
        "<style:style style:name=\"Centre\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:text-align=\"center\"/></style:style>";
    // T2 adds italic over its parent T1's bold; T3 gathers underline, a font face, size, colour
    // and superscript; "Loop" names itself as parent, so resolving styles must stop rather than
    // recurse for ever.
    const QByteArray automatic =
        "<style:style style:name=\"P1\" style:family=\"paragraph\" "
        "style:parent-style-name=\"Centre\"/>"
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
        "fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"T2\" style:family=\"text\" style:parent-style-name=\"T1\">"
        "<style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"T3\" style:family=\"text\"><style:text-properties "
        "style:text-underline-style=\"solid\" style:font-name=\"F1\" fo:font-size=\"14pt\" "
        "fo:color=\"#ff0000\" style:text-position=\"super 58%\"/></style:style>"
        "<style:style style:name=\"Loop\" style:family=\"text\" style:parent-style-name=\"Loop\"/>"
        "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\"/>"
        "<text:list-level-style-bullet text:level=\"2\"><style:text-properties "
        "fo:font-weight=\"bold\"/></text:list-level-style-bullet></text:list-style>";
    // Leading blanks and the newline inside the paragraph collapse, text:s with c=2 gives two
    // spaces, and the sequence declarations, the annotation and the note body must add no text.
    const QByteArray body =
        "<text:sequence-decls><text:sequence-decl text:name=\"Table\"/></text:sequence-decls>"
        "<text:h text:outline-level=\"2\">Titre</text:h>\n"
        "<text:p text:style-name=\"P1\">  Du \n  texte <text:span text:style-name=\"T2\">gras "
        "italique</text:span><text:s text:c=\"2\"/>fin<text:tab/>tab<text:line-break/>suite "
        "<text:span text:style-name=\"T3\">exposant</text:span></text:p>"
        "<text:p>Un <text:a xlink:href=\"https://exemple.org/\">lien</text:a><office:annotation>"
        "<text:p>commentaire</text:p></office:annotation> et une note<text:note><text:note-body>"
        "<text:p>texte de note</text:p></text:note-body></text:note>.</text:p>"
        "<text:list "
        "text:style-name=\"L1\"><text:list-item><text:p>premier</text:p></text:list-item>"
        "<text:list-item><text:p>second</text:p><text:list><text:list-item><text:p>puce</text:p>"
        "</text:list-item></text:list></text:list-item></text:list>"
        "<table:table><table:table-row><table:table-cell><text:p>cellule</text:p>"
        "</table:table-cell></table:table-row></table:table>"
        "<text:p text:style-name=\"Loop\">fin de boucle</text:p>";

    TRichEdit98 editor;
    ASSERT_TRUE(import(package(body, automatic, common), editor));
    const QTextDocument& doc = *editor.document();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Titre\nDu texte gras italique  fin\ttab\nsuite "
                                                "exposant\nUn lien et une note.\npremier\nsecond\n"
                                                "puce\ncellule\nfin de boucle"));
    // The heading has no style, yet its text must come out bold.
    EXPECT_GE(formatAt(doc, "Titre").fontWeight(), QFont::Bold);
    EXPECT_EQ(blockOf(doc, "Du texte").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(formatAt(doc, "Du texte").fontPointSize(), 11);
    const QTextCharFormat both = formatAt(doc, "gras");
    EXPECT_GE(both.fontWeight(), QFont::Bold);
    EXPECT_TRUE(both.fontItalic());
    // "fin" follows the closed span, so the bold of T1 must not carry on past it.
    EXPECT_LT(formatAt(doc, "fin").fontWeight(), QFont::Bold);
    const QTextCharFormat raised = formatAt(doc, "exposant");
    EXPECT_TRUE(raised.fontUnderline());
    EXPECT_EQ(raised.fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    EXPECT_EQ(raised.fontPointSize(), 14);
    EXPECT_EQ(raised.foreground().color(), QColor("#ff0000"));
    EXPECT_EQ(raised.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, "lien").anchorHref(), "https://exemple.org/");

    // L1 numbers level 1, so "premier" and "second" share one decimal list.
    QTextList* numbered = blockOf(doc, "premier").textList();
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(blockOf(doc, "second").textList(), numbered);
    // The inner list takes level 2 of L1, a bullet, and becomes a separate list indented twice.
    QTextList* nested = blockOf(doc, "puce").textList();
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(nested, numbered);
    EXPECT_EQ(nested->format().indent(), 2);
    EXPECT_NE(nested->format().style(), QTextListFormat::ListDecimal); // a bullet list
    EXPECT_EQ(blockOf(doc, "cellule").textList(), nullptr);
    // A sound package is imported without any question or message to the user.
    EXPECT_TRUE(prompter().asked.empty());
}

// The package with one byte of its stored text changed, its checksum left as it was.
QByteArray flipped(QByteArray package, const QByteArray& from, const QByteArray& to) {
    // Replaces the last byte of the first match with the last byte of to: "Bonjour" becomes
    // "Bonjoue". The stored CRC still matches the old bytes, so the package fails its checksum.
    // The package is taken by value, so the caller's copy stays intact.
    const qsizetype at = package.indexOf(from);
    package[at + from.size() - 1] = to.back();
    return package;
}

TEST_F(OdtImportTest, DamagedPackagesAreRefusedWithAMessage) {
    const QByteArray good = package("<text:p>Bonjour</text:p>");
    const QByteArray mimetypeOnly =
        storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}});
    const struct {
        const char* title;
        QByteArray bytes;
        QString message; // the first message shown; empty: one that names the file
    } cases[] = {
        {"plain text named .odt", "Bonjour", ""},
        {"a spreadsheet",
         storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}), ""},
        {"cut short", good.left(good.size() / 2), ""},
        {"one byte of the text changed", flipped(good, "Bonjour", "Bonjoure"), ""},
        {"no content", mimetypeOnly, ""},
        {"content that is not XML",
         storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                    {"content.xml", "<office:document-content><text:p>"}}),
         ""},
    };
    // Each case must make the import fail with exactly one message, which here always names
    // document.odt since no case sets a message, and must leave the editor's earlier text
    // untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Messages from the previous case are cleared, and one OK answer is queued for the single
        // message box expected.
        prompter().asked.clear();
        prompter().then(test::Answer::button_(ButtonOk));
        TRichEdit98 editor;
        editor.setPlainText("ancien contenu");
        EXPECT_FALSE(import(c.bytes, editor));
        ASSERT_EQ(prompter().messages().size(), 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(prompter().messages()[0], c.message);
        else
            EXPECT_TRUE(prompter().messages()[0].contains("document.odt"));
        EXPECT_EQ(editor.text(), "ancien contenu");
    }
}

TEST_F(OdtImportTest, DeepNestingIsCutInsteadOfExhaustingTheStack) {
    // 100000 nested spans; the import must still succeed, and the expected text shows the
    // over-deep element, with "profond" inside it, left out while the paragraph around it is kept.
    const int depth = 100000;
    QByteArray body = "<text:p>avant ";
    for (int i = 0; i < depth; ++i)
        body += "<text:span>";
    body += "profond";
    for (int i = 0; i < depth; ++i)
        body += "</text:span>";
    body += " après</text:p>";
    TRichEdit98 editor;
    ASSERT_TRUE(import(package(body), editor));
    // Blanks on both sides of the cut element count as one, as anywhere in a paragraph.
    EXPECT_EQ(editor.text(), QStringLiteral("avant après"));
}

} // namespace
} // namespace nib
