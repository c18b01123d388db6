// The editor's documents keep their lists as Qt's do: after any edit, each paragraph belongs
// to the same list with the same number, and the change reported to the layout covers the
// same paragraphs (so every marker whose number changed is drawn again).
#include "tests/support/GuiTest.h"
#include "tests/support/RedPicture.h"

#include "richedit/EditorDocument.h"
#include "richedit/rtf/Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace nib::test {
namespace {

using Edit = std::function<void(QTextDocument&)>;
using Change = std::tuple<int, int, int>;

// Appends count paragraphs at the end of the document, all in one new decimal list. createList
// makes the block holding "premier" the first item, and each insertBlock carries that block's
// format, list included, to the next paragraph. On a fresh document, count 40 gives blocks 0 to
// 39, all items of one list.
void appendItems(QTextDocument& doc, int count) {
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("premier"));
    c.createList(list);
    for (int i = 1; i < count; ++i) {
        c.insertBlock();
        c.insertText(QStringLiteral("élément %1").arg(i));
    }
}

// Returns a cursor at the start of the given block; an out-of-range number yields an invalid
// block.
QTextCursor atBlock(QTextDocument& doc, int number) {
    return QTextCursor(doc.findBlockByNumber(number));
}

// Each paragraph's list (by order of first use), number and marker.
std::vector<std::tuple<int, int, QString>> listsOf(const QTextDocument& doc) {
    // Lists are numbered by their first appearance, so two documents whose list objects differ
    // still compare by shape. A paragraph outside any list gives (-1, -1, its text); an item gives
    // (list index, itemNumber, itemText).
    std::vector<const QTextList*> seen;
    std::vector<std::tuple<int, int, QString>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList* list = b.textList();
        if (!list) {
            out.emplace_back(-1, -1, b.text());
            continue;
        }
        auto it = std::find(seen.begin(), seen.end(), list);
        if (it == seen.end()) it = seen.insert(seen.end(), list);
        out.emplace_back(int(it - seen.begin()), list->itemNumber(b), list->itemText(b));
    }
    return out;
}

// Records each contentsChange as (position, characters removed, characters added), which is the
// range the layout is asked to redo. The connection uses the document as its context.
struct Watched {
    std::vector<Change> changes;
    explicit Watched(QTextDocument& doc) {
        QObject::connect(&doc, &QTextDocument::contentsChange, &doc,
                         [this](int from, int removed, int added) {
                             changes.emplace_back(from, removed, added);
                         });
    }
};

class EditorDocumentTest : public GuiTest {};

// The edits run in this order on both documents, and each one uses block numbers as the previous
// edits left them. The list is therefore one sequence: moving or dropping an entry changes what
// the later entries touch.
TEST_F(EditorDocumentTest, ListsChangeAsQtsOwnDo) {
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"items appended", [](QTextDocument& d) { appendItems(d, 40); }},
        {"item typed at the top",
         [](QTextDocument& d) {
             QTextCursor c = atBlock(d, 0);
             c.insertText(QStringLiteral("nouveau"));
             c.insertBlock();
         }},
        {"item joined in the middle",
         [](QTextDocument& d) {
             // A default QTextBlockFormat has no list, so the paragraph inserted after item 20
             // stands outside the list.
             QTextCursor c = atBlock(d, 20);
             c.movePosition(QTextCursor::EndOfBlock);
             c.insertBlock(QTextBlockFormat());
             c.insertText(QStringLiteral("hors liste"));
         }},
        {"plain paragraph made an item",
         [](QTextDocument& d) {
             // Copies item 3's block format, list membership included, onto the plain paragraph
             // 21, which puts it back into that list.
             QTextCursor c = atBlock(d, 21);
             c.setBlockFormat(atBlock(d, 3).blockFormat());
         }},
        {"item indented into a list of its own",
         [](QTextDocument& d) {
             QTextListFormat sub;
             sub.setStyle(QTextListFormat::ListLowerAlpha);
             sub.setIndent(2);
             // createList takes block 10 out of its list into a new lower-alpha list indented by
             // 2.
             atBlock(d, 10).createList(sub);
         }},
        {"items deleted across lists",
         [](QTextDocument& d) {
             QTextCursor c = atBlock(d, 5);
             // Selects from the start of block 5 to the start of block 25. Removing that text
             // removes paragraphs 5 to 24, together with items of whichever lists they belonged
             // to.
             c.setPosition(d.findBlockByNumber(25).position(), QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"item removed from its list",
         [](QTextDocument& d) {
             QTextCursor c = atBlock(d, 2);
             // If block 2 is no longer an item at this point, nothing happens, and the same holds
             // for both documents.
             if (QTextList* list = c.currentList()) list->remove(c.block());
         }},
        {"undone", [](QTextDocument& d) { d.undo(); }},
        {"undone again", [](QTextDocument& d) { d.undo(); }},
        {"redone", [](QTextDocument& d) { d.redo(); }},
        {"everything deleted",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.select(QTextCursor::Document);
             c.removeSelectedText();
         }},
        {"all undone", [](QTextDocument& d) { d.undo(); }},
    };
    EditorDocument ours;
    QTextDocument qts;
    Watched ourChanges(ours);
    Watched qtsChanges(qts);
    // Text must match first, and the test stops at the first mismatch, because every later edit
    // relies on the block numbers. Clearing the recorded changes makes each step compare only the
    // signals of its own edit.
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(ours);
        edit(qts);
        ASSERT_EQ(ours.toPlainText(), qts.toPlainText());
        EXPECT_EQ(listsOf(ours), listsOf(qts));
        EXPECT_EQ(ourChanges.changes, qtsChanges.changes);
        ourChanges.changes.clear();
        qtsChanges.changes.clear();
    }
}

// copyOf must carry the page size, title, default font and image resources, as well as the text
// and lists.
TEST_F(EditorDocumentTest, CopyKeepsListsPicturesAndPage) {
    EditorDocument doc;
    appendItems(doc, 5);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock(QTextBlockFormat());
    // The image is registered under "pic1" before the inserted image format refers to that name.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic1")), redImage(8, 8));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic1"));
    c.insertImage(picture);
    doc.setPageSize(QSizeF(500, 700));
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Titre"));
    QFont font(QStringLiteral("Serif"), 13);
    doc.setDefaultFont(font);

    const auto copy = EditorDocument::copyOf(doc);
    EXPECT_EQ(copy->toPlainText(), doc.toPlainText());
    EXPECT_EQ(listsOf(*copy), listsOf(doc));
    EXPECT_EQ(copy->pageSize(), QSizeF(500, 700));
    EXPECT_EQ(copy->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Titre"));
    EXPECT_EQ(copy->defaultFont(), font);
    EXPECT_FALSE(
        copy->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic1"))).isNull());
}

// Pictures are decoded when first shown; what shows is the picture, in the document and in
// its copies, and a damaged one shows a placeholder.
TEST_F(EditorDocumentTest, PicturesReadShowWhenAskedFor) {
    // The first picture is a 40x40 red PNG written out as hex; the second is the damaged one,
    // which must still show something.
    const QByteArray hex = pngBytes(redImage(40, 40)).toHex();
    const QByteArray rtf = "{\\rtf1\\ansi {\\pict\\pngblip\\picw40\\pich40\\picwgoal300"
                           "\\pichgoal300 " +
                           hex + "}{\\pict\\pngblip\\picwgoal600\\pichgoal150 0102}}";
    EditorDocument doc;
    ASSERT_TRUE(readRtf(rtf, doc));
    std::vector<QString> names;
    // doc.begin().begin() walks the fragments of the first block only, so both pictures are
    // expected in the first paragraph.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            names.push_back(it.fragment().charFormat().toImageFormat().name());
    ASSERT_EQ(names.size(), 2u);
    const auto copy = EditorDocument::copyOf(doc);
    // The original and its copy must each return the red picture, checked at its centre pixel, and
    // a non-null image for the damaged one.
    for (const QTextDocument* d :
         {static_cast<const QTextDocument*>(&doc), static_cast<const QTextDocument*>(copy.get())}) {
        const QImage red =
            d->resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>();
        ASSERT_FALSE(red.isNull());
        EXPECT_EQ(red.pixelColor(red.width() / 2, red.height() / 2), QColor(Qt::red));
        const QImage damaged =
            d->resource(QTextDocument::ImageResource, QUrl(names[1])).value<QImage>();
        EXPECT_FALSE(damaged.isNull());
    }
    // Clearing the document drops the pictures read from RTF, so a lookup by the same name returns
    // nothing.
    doc.clear();
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(names[0])).isNull());
}

} // namespace
} // namespace nib::test
