// "&Edition", the context menu, links, pictures, transformations and display switches.
#include "editing/FormatCommands.h"
#include "platform/UserLocale.h"
#include "richedit/PasteFilter.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/RedPicture.h"

#include "editing/TextTransforms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QToolBar>
#include <QUrl>

namespace nib::test {

// Receives what the program hands to the desktop, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The URLs received, in the order the desktop handlers passed them.
    QList<QUrl> opened;
public slots:
    // Declared as a slot so that QDesktopServices can reach it by the name "open" given to
    // setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

namespace {

class EditMenuTest : public EditingTest {
protected:
    // The pictures of the document, in order.
    static QList<QTextImageFormat> pictures(const TRichEdit98& e) {
        // Walks every block and every fragment in document order, keeping each image format. Its
        // name() is the URL under which the document holds the pixels.
        QList<QTextImageFormat> found;
        for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    found << it.fragment().charFormat().toImageFormat();
        return found;
    }
    // Writes into the fixture's temporary directory. A failed open is only reported, and the path
    // is returned all the same.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = temp.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(EditMenuTest, EditionMenuEnablesByDocumentState) {
    TRichEdit98& e = document();
    // On an empty document, select all, cut and undo start disabled. The menu handler sets
    // enabling from the document's state each time it runs.
    form->Edition1Click();
    EXPECT_FALSE(form->ToutSlectionner1->isEnabled());
    EXPECT_FALSE(form->Couper1->isEnabled());
    EXPECT_FALSE(form->dfaire1->isEnabled());

    e.setFocus();
    e.insertPlainText(QStringLiteral("abc"));
    e.select(0, 2);
    form->Edition1Click();
    EXPECT_TRUE(form->ToutSlectionner1->isEnabled());
    EXPECT_TRUE(form->Couper1->isEnabled());
    EXPECT_TRUE(form->Supprimer1->isEnabled());
    EXPECT_TRUE(form->dfaire1->isEnabled());

    // Deleting the selected "ab" leaves "c". Undo restores the text, and Edition1Click then
    // enables redo.
    form->Supprimer1->trigger();
    EXPECT_EQ(e.text(), QStringLiteral("c"));
    form->dfaire1->trigger();
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
    form->Edition1Click();
    EXPECT_TRUE(form->Refaire1->isEnabled());
}

TEST_F(EditMenuTest, PasteNeedsTextOrAPictureOnTheClipboard) {
    document(QStringLiteral("abc"));
    // The clipboard takes ownership of the mime data, so it is not freed here. Data of an unknown
    // type alone must leave paste disabled.
    auto* other = new QMimeData;
    other->setData(QStringLiteral("application/x-autre"), "42");
    QApplication::clipboard()->setMimeData(other);
    form->Edition1Click();
    EXPECT_FALSE(form->Coller1->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("texte"));
    form->Edition1Click();
    EXPECT_TRUE(form->Coller1->isEnabled());
}

using namespace std::literals;

// Text holding NULs: the literal's whole length, not up to its first NUL.
QString text(std::u16string_view v) {
    // Passing the view's size keeps every embedded NUL. A length found by scanning for a
    // terminator would stop at the first NUL.
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

TEST_F(EditMenuTest, PastesLeaveControlCharactersOutAndPlainPasteTakesTheCaretsFormat) {
    TRichEdit98& e = document(QStringLiteral("debut "));
    e.setSelStart(6);
    // Formatted or not, a paste brings no control character but tab and line ends.
    QApplication::clipboard()->setText(text(u"gr\u0000as\u0001\tfin"sv));
    form->Coller1->trigger();
    // NUL and U+0001 are dropped while the tab survives.
    EXPECT_EQ(e.toPlainText(), QStringLiteral("debut gras\tfin"));
    auto* html = new QMimeData;
    html->setHtml(text(u"<p>un <b>n\u0000ul</b>\u0002</p>"sv));
    QApplication::clipboard()->setMimeData(html);
    form->Coller1->trigger();
    EXPECT_TRUE(e.toPlainText().contains(QStringLiteral("nul")));
    // After the HTML paste, only tab, line feed, paragraph separator and characters from U+0020 up
    // may remain.
    for (const QChar c : e.toPlainText())
        EXPECT_TRUE(c.unicode() >= 0x20 || c == u'\t' || c == QChar::ParagraphSeparator ||
                    c == u'\n')
            << int(c.unicode());

    QApplication::clipboard()->setText(text(u"gr\u0000as\u0001\tfin"sv));
    // Without formatting: the clipboard's text in the caret's format, one undo step.
    document(QStringLiteral("x"));
    e.selectAll();
    // Italic on "x", with the caret placed after it, gives the caret an italic, non-bold format
    // for the plain paste to take.
    writeStyles(e, fsItalic);
    e.setSelStart(1);
    const int steps = e.document()->availableUndoSteps();
    form->CollerTexte1->trigger();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("xgras\tfin"));
    EXPECT_TRUE(formatAt(e, 2).fontItalic());
    EXPECT_NE(formatAt(e, 2).fontWeight(), QFont::Bold);
    e.undo();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("x"));
    // After the single undo, the count may not fall more than one below its value before the
    // paste.
    EXPECT_GE(e.document()->availableUndoSteps(), steps - 1);
    EXPECT_EQ(form->CollerTexte1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
}

TEST(PasteFilter, KeepsTabsAndLineEndsOnly) {
    // NUL, U+0007 and U+007F go, while tab, line feed, carriage return and the non-ASCII "é" stay.
    EXPECT_EQ(withoutControlCharacters(text(u"a\u0000b\u0007c\td\ne\rf\u007Fg\u00e9"sv)),
              QString::fromUtf16(u"abc\td\ne\rfg\u00e9"));
}

// A picture alone on the clipboard is pasted as a picture, within the picture budget;
// the context menu offers the plain paste too.
TEST_F(EditMenuTest, PastedPicturesKeepWithinTheBudget) {
    TRichEdit98& e = document(QStringLiteral("ab"));
    e.setSelStart(1);
    // The context menu must hold the plain-paste entry under its French label.
    form->PopupMenu1Popup();
    EXPECT_EQ(form->CollerTexte2->text(), QStringLiteral("Coller sans mise en forme"));
    EXPECT_TRUE(form->PopupMenu1->actions().contains(form->CollerTexte2));

    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(Qt::green);
    auto* data = new QMimeData;
    data->setImageData(small);
    QApplication::clipboard()->setMimeData(data);
    form->Coller1->trigger();
    ASSERT_EQ(pictures(e).size(), 1);
    const auto resource = [&](const QTextImageFormat& f) {
        return e.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    };
    // A 40 by 20 picture is within the budget and is kept at its own size. One undo removes it.
    EXPECT_EQ(resource(pictures(e)[0]).size(), small.size());
    e.undo();
    EXPECT_TRUE(pictures(e).isEmpty()); // one step

    QImage huge(6000, 3000, QImage::Format_RGB32); // 18 million pixels
    huge.fill(Qt::blue);
    data = new QMimeData;
    data->setImageData(huge);
    QApplication::clipboard()->setMimeData(data);
    form->Coller1->trigger();
    ASSERT_EQ(pictures(e).size(), 1);
    const QImage kept = resource(pictures(e)[0]);
    // The 6000 by 3000 picture is scaled down so that its pixel count ends at most
    // kPastePicturePixels but above nine tenths of it. Its 2:1 shape is kept within 0.01.
    EXPECT_LE(qint64(kept.width()) * kept.height(), kPastePicturePixels);
    EXPECT_GT(qint64(kept.width()) * kept.height(), kPastePicturePixels * 9 / 10);
    EXPECT_NEAR(double(kept.width()) / kept.height(), 2.0, 0.01);
}

// Pasted pages bring the pictures they carry, never a file they name.
TEST_F(EditMenuTest, PastedHtmlTakesNoPictureFromFiles) {
    const QImage red = redImage(8, 4);
    const QString file = temp.path() + QStringLiteral("/rouge.png");
    ASSERT_TRUE(red.save(file));
    const QByteArray png = pngBytes(red);
    TRichEdit98& e = document(QString());
    auto* data = new QMimeData;
    // The first image names a local file and the second carries its PNG in a data URL. Both become
    // picture characters, but only the second gets pixels: the 8 by 4 red image.
    data->setHtml(
        QStringLiteral("<p>a<img src=\"%1\">b<img src=\"data:image/png;base64,%2\">c</p>")
            .arg(QUrl::fromLocalFile(file).toString(), QString::fromLatin1(png.toBase64())));
    QApplication::clipboard()->setMimeData(data);
    form->Coller1->trigger();
    const QList<QTextImageFormat> found = pictures(e);
    ASSERT_EQ(found.size(), 2);
    const auto image = [&](const QTextImageFormat& f) {
        return e.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    };
    EXPECT_TRUE(image(found[0]).isNull());
    EXPECT_EQ(image(found[1]).size(), red.size());
    EXPECT_EQ(image(found[1]).pixelColor(1, 1), QColor(Qt::red));
}

// Pictures are resources of their own page: copied to another page they come with their
// pixels (inserted ones and those read from RTF alike) and are saved there.
TEST_F(EditMenuTest, PicturesCopiedToAnotherPageComeWithThem) {
    const QImage red = redImage(40, 20);
    const QByteArray png = pngBytes(red);
    TRichEdit98& first = document(QStringLiteral("ab"));
    first.setSelStart(1);
    first.insertPicture(red);
    first.setSelStart(first.textLength());
    // The second picture comes in through RTF as hex PNG data in a \pict group, so the page holds
    // one inserted picture and one read from RTF.
    first.streamIn("{\\rtf1 {\\pict\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300 " +
                       png.toHex() + "}c}",
                   StreamFormat::Rtf, true);
    ASSERT_EQ(pictures(first).size(), 2);
    first.selectAll();
    form->Copier1->trigger();

    TRichEdit98& second = newDocument(QStringLiteral("x"));
    second.setSelStart(1);
    form->Coller1->trigger();
    const QList<QTextImageFormat> found = pictures(second);
    // Pasted after "x", the copied text must make the second page start with "xa" and bring both
    // pictures with their 40 by 20 red pixels. When saved as RTF it must write two \pict groups,
    // and undo returns to "x" in one step.
    ASSERT_EQ(found.size(), 2);
    for (const QTextImageFormat& f : found) {
        const QImage pasted = second.document()
                                  ->resource(QTextDocument::ImageResource, QUrl(f.name()))
                                  .value<QImage>();
        EXPECT_EQ(pasted.size(), red.size());
        EXPECT_EQ(pasted.pixelColor(3, 3), QColor(Qt::red));
    }
    EXPECT_TRUE(second.toPlainText().startsWith(QStringLiteral("xa")));
    EXPECT_EQ(second.streamOut(StreamFormat::Rtf).count("\\pict"), 2);
    second.undo();
    EXPECT_TRUE(pictures(second).isEmpty()); // one step
    EXPECT_EQ(second.toPlainText(), QStringLiteral("x"));

    // Within its own page a copy pastes as any other.
    first.setSelStart(first.textLength());
    // Pasting the same clipboard at the end of the first page doubles its two pictures to four.
    first.paste();
    EXPECT_EQ(pictures(first).size(), 4);
}

TEST(PasteFilter, PicturesInPastedPagesStayWithinTheBudget) {
    QImage wide(20000, 1000, QImage::Format_RGB32); // 20 million pixels
    wide.fill(Qt::white);
    const QByteArray png = pngBytes(wide);
    // The 20000 by 1000 picture read from a data URL is shrunk within the budget. A web address is
    // not fetched and yields a null image, as do data bytes that are no valid image.
    const QImage read =
        pastedPicture(QUrl(QStringLiteral("data:image/png;base64,") + png.toBase64()));
    ASSERT_FALSE(read.isNull());
    EXPECT_LE(qint64(read.width()) * read.height(), kPastePicturePixels);
    EXPECT_TRUE(pastedPicture(QUrl(QStringLiteral("https://exemple.fr/a.png"))).isNull());
    EXPECT_TRUE(pastedPicture(QUrl(QStringLiteral("data:image/png;base64,AAAA"))).isNull());
}

TEST_F(EditMenuTest, WordWrapBelongsToTheActiveDocument) {
    TRichEdit98& first = document(QStringLiteral("un"));
    TRichEdit98& second = newDocument(QStringLiteral("deux"));
    // Turning wrap off affects only the active second page. Switching pages and reopening the menu
    // makes its check follow each page's own setting.
    form->wwrap->trigger();
    EXPECT_FALSE(second.wordWrap());
    EXPECT_TRUE(first.wordWrap());
    form->PageControl1->setCurrentIndex(0);
    form->Edition1Click();
    EXPECT_TRUE(form->wwrap->isChecked());
    form->PageControl1->setCurrentIndex(1);
    form->Edition1Click();
    EXPECT_FALSE(form->wwrap->isChecked());
}

TEST_F(EditMenuTest, ContextMenuEnablingFollowsTheSelection) {
    TRichEdit98& e = document(QStringLiteral("abc"));
    form->PopupMenu1Popup();
    // With an empty selection, the case, cut, copy and link commands are disabled while word count
    // stays enabled. A one-character selection enables them all.
    for (QAction* a : {form->Majuscule2, form->Minuscule2, form->Capitalise2, form->Couper2,
                       form->Copier2, form->Liens1})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(form->Mots1->isEnabled());
    e.select(0, 1);
    form->PopupMenu1Popup();
    for (QAction* a : {form->Majuscule2, form->Minuscule2, form->Capitalise2, form->Couper2,
                       form->Copier2, form->Liens1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(EditMenuTest, LinksOpenTrimmedWithTheRightScheme) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    TRichEdit98& e = document(QStringLiteral("voir  www.exemple.fr  ou jean@exemple.fr"));
    e.select(4, 18);
    form->Liens1->trigger();
    e.select(25, 15);
    form->Liens1->trigger();
    e.select(4, 2); // spaces only
    form->Liens1->trigger();
    // Handlers are removed before the first ASSERT, which could return early and leave them
    // pointing at the destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0].toString(), QStringLiteral("http://www.exemple.fr"));
    EXPECT_EQ(catcher.opened[1].toString(), QStringLiteral("mailto:jean@exemple.fr"));
}

TEST_F(EditMenuTest, AutoUrlSwitchActsOnTheActiveDocumentOnly) {
    TRichEdit98& first = document(QStringLiteral("www.exemple.fr"));
    TRichEdit98& second = newDocument(QStringLiteral("http://exemple.fr"));
    // Switching auto URL off touches only the active second page and leaves its text unchanged.
    form->AutoURL1->trigger();
    EXPECT_FALSE(form->AutoURL1->isChecked());
    EXPECT_FALSE(second.autoUrlDetect());
    EXPECT_TRUE(first.autoUrlDetect());
    EXPECT_EQ(second.text(), QStringLiteral("http://exemple.fr"));
}

TEST_F(EditMenuTest, PicturesGoInAsDocumentImages) {
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = temp.path() + QStringLiteral("/rouge.png");
    ASSERT_TRUE(red.save(png));
    const QString svg = writeFile(QStringLiteral("carre.svg"),
                                  "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='10'>"
                                  "<rect width='30' height='10' fill='blue'/></svg>");

    TRichEdit98& e = document(QStringLiteral("ab"));
    e.setSelStart(1);
    // Two file answers are queued, one per trigger: a PNG, and an SVG whose declared 30 by 10 size
    // becomes the picture's size.
    prompter().then(Answer::file_(png)).then(Answer::file_(svg));
    form->Insrerobjet1->trigger();
    form->Insrerobjet1->trigger();
    EXPECT_EQ(prompter().asked.at(0).caption, QStringLiteral("Insérer objet"));

    const QList<QTextImageFormat> found = pictures(e);
    ASSERT_EQ(found.size(), 2);
    const QImage first =
        e.document()->resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
    EXPECT_EQ(first.size(), QSize(40, 20));
    EXPECT_EQ(first.pixelColor(5, 5), QColor(Qt::red));
    const QImage second =
        e.document()->resource(QTextDocument::ImageResource, QUrl(found[1].name())).value<QImage>();
    EXPECT_EQ(second.size(), QSize(30, 10));
    EXPECT_NE(found[0].name(), found[1].name());
    // Length 4 is "a", two object characters and "b". The two pictures get distinct resource
    // names, and undo removes only the last insertion.
    EXPECT_EQ(e.textLength(), 4);
    e.undo();
    EXPECT_EQ(pictures(e).size(), 1); // each insertion is one step
}

TEST_F(EditMenuTest, InsertedPictureSurvivesSaveAndReopenAsRtf) {
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    picture.setPixelColor(0, 0, Qt::yellow);
    const QString png = temp.path() + QStringLiteral("/bleu.png");
    ASSERT_TRUE(picture.save(png));
    const QString path =
        writeFile(QStringLiteral("avec image.rtf"), "{\\rtf1\\ansi avant apres\\par}");

    start();
    form->OpenOrActivate(path);
    TRichEdit98* e = form->activeEditor();
    ASSERT_NE(e, nullptr);
    // Offset 6 is just after "avant ". After saving and closing, reopening the RTF must put the
    // picture back at 6 with its pixels, yellow corner included, and report nothing.
    e->setSelStart(6);
    prompter().then(Answer::file_(png));
    form->Insrerobjet1->trigger();
    form->Enregistrer1Click();
    const int pages = form->PageControl1->pageCount();
    form->Close1Click();
    ASSERT_EQ(form->PageControl1->pageCount(), pages - 1);

    form->OpenOrActivate(path);
    e = form->activeEditor();
    ASSERT_NE(e, nullptr);
    const QList<QTextImageFormat> found = pictures(*e);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(e->text().indexOf(QChar::ObjectReplacementCharacter), 6);
    const QImage back = e->document()
                            ->resource(QTextDocument::ImageResource, QUrl(found[0].name()))
                            .value<QImage>();
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(back.pixelColor(10, 6), QColor(0, 128, 255));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(EditMenuTest, UnreadablePictureIsReportedAndCancelInsertsNothing) {
    const QString bad = writeFile(QStringLiteral("faux.png"), "pas une image");
    TRichEdit98& e = document(QStringLiteral("ab"));
    // Three answers are used in order: the bad file for the first dialog, OK for the error
    // message, and cancel for the second dialog.
    prompter().then(Answer::file_(bad)).then(Answer::button_(ButtonOk)).then(Answer::cancel());
    form->Insrerobjet1->trigger();
    form->Insrerobjet1->trigger();
    // Only the unreadable file gives a message, and it names the file. The cancel shows nothing,
    // and neither insertion changes the text.
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_TRUE(
        prompter().messages().at(0).startsWith(QStringLiteral("Impossible d'insérer l'image")));
    EXPECT_TRUE(prompter().messages().at(0).contains(QStringLiteral("faux.png")));
    EXPECT_EQ(e.text(), QStringLiteral("ab"));
}

TEST_F(EditMenuTest, CaseCommandsAreOneUndoStepAndKeepFormattingAndPictures) {
    TRichEdit98& e = document(QStringLiteral("bonjour le MONDE"));
    e.select(8, 2);
    CharFormat bold;
    bold.mask = CFM_BOLD;
    bold.styles = fsBold;
    e.setSelCharFormat(bold);
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::green);
    // The pixels are registered under "t:1" before the image that refers to that name is inserted
    // at offset 7.
    e.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("t:1")), dot);
    e.setSelStart(7);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("t:1"));
    e.textCursor().insertImage(picture);
    const QString before = e.text();

    e.selectAll();
    form->CapitButton->trigger();
    // The picture at 7 shifts "le" from 8 to 9, where its bold must survive capitalisation. The
    // selection collapses, and one undo restores the exact earlier text.
    EXPECT_EQ(e.text(), QStringLiteral("Bonjour\uFFFC Le Monde"));
    EXPECT_EQ(e.selLength(), 0);
    EXPECT_TRUE(boldAt(e, 9));
    EXPECT_EQ(pictures(e).size(), 1);
    e.undo();
    EXPECT_EQ(e.text(), before);

    e.select(0, 7);
    form->majusButton->trigger();
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("BONJOUR")));
    e.select(0, 7);
    form->minusButton->trigger();
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("bonjour")));
}

TEST_F(EditMenuTest, WordCountAndDateInsertion) {
    TRichEdit98& e = document(QStringLiteral("un deux, trois"));
    prompter().then(Answer::button_(ButtonOk));
    form->Mots1->trigger();
    // OK answers the information box. The comma in "un deux, trois" adds no word, so three are
    // reported.
    ASSERT_EQ(prompter().asked.size(), 1u);
    EXPECT_EQ(prompter().asked[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(prompter().asked[0].text, QStringLiteral("Nombre de mots : 3"));

    e.select(0, 2);
    form->dateButton->trigger();
    // The selected "un" is replaced by today's date in the user locale's short format, leaving "
    // deux, trois" after it.
    const QString today = userLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_TRUE(e.text().startsWith(today)) << e.text().toStdString();
    EXPECT_TRUE(e.text().endsWith(QStringLiteral(" deux, trois")));
}

TEST_F(EditMenuTest, DisplaySwitches) {
    document();
    // Each switch acts on the form at once. A second press shows the status bar again, and the
    // toolbar switch hides all three toolbars. The tabs move south and then north, with the menu
    // check following. Omulti turns the scroll buttons off.
    form->Barredtat1->trigger();
    EXPECT_TRUE(form->sbar->isHidden());
    form->Barredtat1->trigger();
    EXPECT_FALSE(form->sbar->isHidden());
    form->tbars->trigger();
    for (QToolBar* bar : {form->ToolBar1, form->ToolBar2, form->ToolBar3})
        EXPECT_TRUE(bar->isHidden());
    form->Bas1->trigger();
    EXPECT_EQ(form->PageControl1->tabPosition(), QTabWidget::South);
    EXPECT_FALSE(form->Haut1->isChecked());
    form->Haut1->trigger();
    EXPECT_EQ(form->PageControl1->tabPosition(), QTabWidget::North);
    form->Omulti->trigger();
    EXPECT_FALSE(form->PageControl1->usesScrollButtons());
}

} // namespace
} // namespace nib::test

#include "EditMenuTest.moc"
