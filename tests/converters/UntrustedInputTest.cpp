// What the shipped importers do with hostile input: links to devices and FIFOs, nesting
// deep enough to make reading quadratic, files that are no files. Each import ends, keeps
// the words it can, and the editor lives on.
#include "converters/ConverterGlue.h"
#include "richedit/TRichEdit98.h"
#include "tests/converters/ShippedConvertersFixture.h"
#include "tests/support/RedPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>

namespace nib {
namespace {

// Adds to the shipped-converter fixture converter limits that are restored after each test, a FIFO
// named tube, and a small PNG named rouge.png in the temporary folder.
class UntrustedInputTest : public test::ShippedConvertersFixture {
protected:
    void SetUp() override {
        ShippedConvertersFixture::SetUp();
        // A hang shows as a failed import instead of a test that never ends.
        before_ = setConverterLimits({60000, qint64(2) << 30, qint64(512) << 20});
        // The FIFO has no writer, so opening it for reading would block; the tests use it to check
        // that an import never waits on it.
        ASSERT_EQ(mkfifo(QFile::encodeName(temp.path("tube")).constData(), 0600), 0);
        temp.write("rouge.png", test::redPng(4, 3));
    }
    void TearDown() override {
        setConverterLimits(before_);
        ShippedConvertersFixture::TearDown();
    }

    static int pictureCount(const QTextDocument& doc) {
        int n = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                n += it.fragment().charFormat().isImageFormat();
        return n;
    }

    ConverterLimits before_;
};

// Each page refers to /dev/zero, which never ends, to the FIFO, which blocks, to the root folder,
// and to the regular file beside the page. Only the regular file may be read as a picture.
TEST_F(UntrustedInputTest, PicturesAreReadOnlyFromRegularFilesBesideOrNamed) {
    const QString tube = temp.path("tube");
    const struct {
        const char* converter;
        const char* file;
        QByteArray text;
    } cases[] = {
        {"Page HTML", "page.html",
         "<p>avant <img src=\"/dev/zero\"> <img src=\"" + tube.toUtf8() +
             "\"> <img src=\"rouge.png\"> <img src=\"/\"> après</p>"},
        {"Markdown", "notes.md",
         "avant ![z](/dev/zero) ![t](" + tube.toUtf8() + ") ![r](rouge.png) après\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter);
        const QString file = temp.write(c.file, c.text);
        TRichEdit98 editor;
        ASSERT_TRUE(ImportWithConverter(file, c.converter, editor));
        const QString text = editor.document()->toPlainText();
        // The words on both sides of the refused pictures must survive.
        EXPECT_TRUE(text.startsWith("avant")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("après")) << text.toStdString();
        // Only the picture beside the page comes in.
        EXPECT_EQ(pictureCount(*editor.document()), 1);
    }
    EXPECT_TRUE(prompter().asked.empty());
}

// Each case nests its opening and closing markup thousands of times around "milieu". The import
// must finish within the limits and keep the three words in order.
TEST_F(UntrustedInputTest, DeepNestingIsFlattenedAndEveryWordKept) {
    const struct {
        const char* title;
        QByteArray open, close;
        int depth;
    } cases[] = {
        {"nested blocks", "<div>", "</div>", 100000},
        {"nested tables", "<table><tr><td>", "</td></tr></table>", 20000},
        {"nested inline styles", "<b><i>", "</i></b>", 50000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QByteArray page = "<html><body>début ";
        for (int i = 0; i < c.depth; ++i)
            page += c.open;
        page += "milieu";
        for (int i = 0; i < c.depth; ++i)
            page += c.close;
        page += " fin</body></html>";
        const QString file = temp.write("profond.html", page);
        TRichEdit98 editor;
        // Laid out as a page that shows (tables in tables cost the most there).
        editor.document()->setPageSize(QSizeF(800, -1));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(ImportWithConverter(file, "Page HTML", editor));
        // A non-zero layout height shows the imported document was actually laid out.
        EXPECT_GT(editor.document()->documentLayout()->documentSize().height(), 0);
        const QString text = editor.document()->toPlainText().simplified();
        EXPECT_TRUE(text.startsWith("début")) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains("milieu"));
        EXPECT_TRUE(text.endsWith("fin"));
        // Records each case's elapsed milliseconds as a test property in the gtest output.
        RecordProperty(c.title, int(clock.elapsed()));
    }
    EXPECT_TRUE(prompter().asked.empty());
}

// The FIFO and the temporary folder itself (the path "") are both refused by each converter. Each
// refusal shows one message and leaves the editor's text as it was.
TEST_F(UntrustedInputTest, AFifoOrAFolderToImportIsRefusedAtOnce) {
    for (const char* converter : {"Page HTML", "Markdown", "Texte OpenDocument"}) {
        SCOPED_TRACE(converter);
        for (const QString& file : {temp.path("tube"), temp.path("")}) {
            // Clears earlier prompts and queues one OK answer for the single expected message.
            prompter().asked.clear();
            prompter().then(test::Answer::button_(ButtonOk));
            TRichEdit98 editor;
            editor.setPlainText("ancien");
            EXPECT_FALSE(ImportWithConverter(file, converter, editor));
            ASSERT_EQ(prompter().messages().size(), 1);
            EXPECT_EQ(editor.document()->toPlainText(), "ancien");
        }
    }
}

} // namespace
} // namespace nib
