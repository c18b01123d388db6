// A page pasted from another program (HTML) comes in as Qt's own reading of it would bring
// it: the same paragraphs, lists, tables, links and formats, in one undo step.
#include "tests/support/DocumentDescription.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RedPicture.h"

#include "richedit/EditorDocument.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nib::test {
namespace {

// "mot" selected between two words, a paragraph after.
void prepare(QTextEdit& edit) {
    // Both editors start from the same page so that a paste replaces the same text in each. "avant
    // " takes six characters, so positions 6 to 9 select "mot" and leave the second paragraph,
    // "suite", after it.
    QTextCursor c(edit.document());
    c.insertText(QStringLiteral("avant mot après"));
    c.insertBlock();
    c.insertText(QStringLiteral("suite"));
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// The plain-text alternative "texte" differs from every page's HTML. A paste that took the plain
// text instead of the HTML would therefore show up as a different description. QClipboard takes
// ownership of the QMimeData, so it is not deleted here.
void offer(const QString& html) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(QStringLiteral("texte"));
    QApplication::clipboard()->setMimeData(data);
}

class HtmlPasteTest : public GuiTest {};

TEST_F(HtmlPasteTest, ComesInAsQtReadsIt) {
    // A data URL carries the 6×6 PNG inside the HTML, so the picture case needs no file or
    // resource lookup.
    const QString picture =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(redPng(6, 6).toBase64());
    const std::vector<std::pair<const char*, QString>> pages = {
        {"formats and alignment", QStringLiteral("<p>un <b>deux</b> <i>trois</i></p>"
                                                 "<p style='text-align:center'>centre</p>")},
        {"nested lists", QStringLiteral("<ol><li>premier</li><li>second<ul><li>sous</li></ul></li>"
                                        "<li>troisième</li></ol><p>après</p>")},
        {"a table with merged cells",
         QStringLiteral("<table border=1><tr><td>a</td><td colspan=2>b</td></tr>"
                        "<tr><td rowspan=2>c</td><td>d</td><td>e</td></tr>"
                        "<tr><td>f</td><td>g</td></tr></table><p>fin</p>")},
        {"heading, link and styled span",
         QStringLiteral("<h1>Titre</h1><p><a href='https://exemple.fr'>lien</a> "
                        "<span style='color:#c00000; font-size:14pt'>rouge</span></p>")},
        {"a browser's fragment", QStringLiteral("<html><body><!--StartFragment--><b>gras</b> seul"
                                                "<!--EndFragment--></body></html>")},
        {"a picture it carries", QStringLiteral("<p>image <img src='%1'> fin</p>").arg(picture)},
        {"preformatted text and line breaks",
         QStringLiteral("<pre>ligne 1\nligne 2</pre>texte<br>suite")},
        {"a page with a background", QStringLiteral("<body bgcolor='#ffff00'><p>jaune</p></body>")},
    };
    for (const auto& [name, html] : pages) {
        SCOPED_TRACE(name);
        TRichEdit98 ours;
        QTextEdit qts;
        // The Qt side uses the same document class as the editor. That way the descriptions differ
        // only by how the paste was done, not by document defaults.
        EditorDocument qtsDocument;
        qts.setDocument(&qtsDocument);
        prepare(ours);
        prepare(qts);
        // Taken before the paste, so that the single undo below can be checked against the exact
        // starting state.
        const std::vector<std::string> before = describe(*ours.document());

        offer(html);
        ours.paste();
        qts.paste();
        EXPECT_EQ(describe(*ours.document()), describe(qtsDocument));
        // Both cursors must also end in the same place after the pasted content.
        EXPECT_EQ(ours.textCursor().position(), qts.textCursor().position());

        // One undo has to remove the whole paste and bring back the selected "mot". If the paste
        // were split into several undo records, this comparison would fail.
        ours.undo();
        EXPECT_EQ(describe(*ours.document()), before) << "one undo step";
    }
}

} // namespace
} // namespace nib::test
