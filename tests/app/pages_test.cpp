// Document pages, the active document and the status display of the main window.
#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "richedit/EditorDocument.h"
#include "richedit/TRichEdit98.h"
#include "richedit/rtf/Rtf.h"
#include "tests/support/FormTest.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

namespace nib::test {
namespace {

// Fixture whose helpers read through the form: caption(i) is the text of tab i and panel(i) the
// text of status panel i, with 0 the line, 1 the column, 2 the character and line counts and 3 the
// last panel.
class PagesTest : public FormTest {
protected:
    TForm1& f() { return *form; }
    QString caption(int i) { return f().PageControl1->caption(i); }
    QString panel(int i) { return f().sbarPanels[i]->text(); }
    // Dereferences activeEditor() without a check, so tests call editor() only while at least one
    // page is open.
    TRichEdit98& editor() { return *f().activeEditor(); }
    // Each key goes to the active editor, and processEvents() then lets the caption, status and
    // command updates run before the caller asserts anything.
    void type(const QString& text) {
        QTest::keyClicks(&editor(), text);
        processEvents();
    }
};

// Numbers come from a counter that only grows. Start gives "sans titre1" and two new pages give 2
// and 3. Removing index 1 drops "sans titre2", and the next new page is "sans titre4", not 2. That
// page is appended at index 2, made current, and its hint carries the same name.
TEST_F(PagesTest, UntitledNumbersAreNeverReused) {
    start();
    f().Nouveau1Click();
    f().Nouveau1Click();
    ASSERT_EQ(f().PageControl1->pageCount(), 3); // one from the start, two more
    f().PageControl1->removePage(f().PageControl1->page(1));
    // The page is removed on the page control directly, so the form is asked to refresh its
    // command states before the next command runs.
    f().UpdateCommandStates();
    f().Nouveau1Click();
    QStringList captions;
    for (int i = 0; i < f().PageControl1->pageCount(); ++i)
        captions << caption(i);
    EXPECT_EQ(captions, (QStringList{"sans titre1", "sans titre3", "sans titre4"}));
    EXPECT_EQ(f().activePage()->hint(), QString("sans titre4"));
    EXPECT_EQ(f().PageControl1->currentIndex(), 2);
}

// Two separate typings must still leave a single trailing "*". Save starts disabled because the
// fresh page is unmodified.
TEST_F(PagesTest, TypingMarksTheCaptionOnce) {
    start();
    EXPECT_FALSE(f().saveButton->isEnabled());
    type("Bonjour");
    type(" tout le monde");
    EXPECT_EQ(caption(0), QString("sans titre1*"));
    EXPECT_TRUE(f().saveButton->isEnabled());
}

// Line and column are 1-based, so an empty document shows L: 1 and C: 1, while the counts start at
// 0 and the last panel stays empty.
TEST_F(PagesTest, StatusPanelsOfAnEmptyDocumentAndOfTheFirstCaret) {
    start();
    EXPECT_EQ(panel(0), QString("L: 1"));
    EXPECT_EQ(panel(1), QString("C: 1"));
    EXPECT_EQ(panel(2), QString("Car.: 0 / Li.: 0"));
    EXPECT_EQ(panel(3), QString());
}

TEST_F(PagesTest, StatusFollowsTheCaret) {
    start();
    type("abc");
    QTest::keyClick(&editor(), Qt::Key_Return);
    type("defgh");
    processEvents();
    EXPECT_EQ(panel(0), QString("L: 2"));
    EXPECT_EQ(panel(1), QString("C: 6"));
    EXPECT_EQ(panel(2), QString("Car.: 9 / Li.: 2"));
    // A document ending with a line break does not count the empty line after it.
    QTest::keyClick(&editor(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(panel(2), QString("Car.: 10 / Li.: 2"));
    EXPECT_EQ(panel(0), QString("L: 3"));
}

// The 600 by 400 window forces the long paragraph to wrap, so L and the line count report display
// lines. The column counts from the start of the last display line: with 1599 characters and that
// line starting at 1550, the panel shows C: 50.
TEST_F(PagesTest, WrappedParagraphCountsItsDisplayLines) {
    start();
    f().resize(600, 400);
    processEvents();
    // Four hundred copies of "mot " are 1600 characters; trimming the final space leaves 1599, one
    // paragraph with no break.
    editor().setPlainText(QString("mot ").repeated(400).trimmed());
    processEvents();
    const int lines = editor().lineCount();
    ASSERT_GT(lines, 3);
    editor().setSelStart(editor().textLength());
    processEvents();
    EXPECT_EQ(panel(0), QString("L: %1").arg(lines));
    // The column counts from the start of the display line, not of the paragraph.
    const int lastLineStart = editor().lineIndex(lines - 1);
    EXPECT_GT(lastLineStart, 0);
    EXPECT_EQ(panel(1), QString("C: %1").arg(editor().textLength() - lastLineStart + 1));
    EXPECT_EQ(panel(2), QString("Car.: %1 / Li.: %2").arg(editor().textLength()).arg(lines));
}

// A long table is read in parts; the counts are those of the one table it is.
TEST_F(PagesTest, ALongTableCountsAsOneTable) {
    start();
    QByteArray rtf = "{\\rtf1\\ansi Avant.\\par\n";
    for (int r = 0; r < 2500; ++r)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a" + QByteArray::number(r) +
               "\\cell b\\cell\\row\n";
    rtf += "\\pard Fin.\\par}";
    EditorDocument whole;
    // The reference counts come from the same RTF read with LongTables::Whole into a separate
    // document, not from the editor under test.
    ASSERT_TRUE(readRtf(rtf, whole, {}, LongTables::Whole));
    int lines = whole.blockCount();
    // QTextBlock::length() includes the block separator, so a length of 1 or less means an empty
    // last block. That block is not counted, as in StatusFollowsTheCaret.
    if (whole.lastBlock().length() <= 1) --lines;

    // The editor reads the same RTF through its own stream path. Its panels must still match the
    // counts of the whole table read in one piece.
    editor().streamIn(rtf, StreamFormat::Rtf, false);
    const int fin = editor().document()->find(QStringLiteral("Fin.")).selectionStart();
    ASSERT_GT(fin, 0);
    editor().setSelStart(fin);
    editor().document()->documentLayout()->documentSize();
    processEvents();
    // characterCount() includes the final block separator, hence the - 1. The expected L is the
    // 1-based block number of the block holding "Fin.", where the caret was put.
    EXPECT_EQ(panel(2), QString("Car.: %1 / Li.: %2").arg(whole.characterCount() - 1).arg(lines));
    EXPECT_EQ(panel(0),
              QString("L: %1").arg(whole.find(QStringLiteral("Fin.")).block().blockNumber() + 1));
}

// Cut, copy and the three case commands need a non-empty selection. select(0, 8) turns them all
// on, and undo is already on from the typing.
TEST_F(PagesTest, SelectionEnablesClipboardAndCaseCommands) {
    start();
    type("quelques mots");
    QAction* needSelection[] = {f().cutButton, f().copyButton, f().majusButton, f().minusButton,
                                f().CapitButton};
    for (QAction* a : needSelection)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    editor().select(0, 8);
    processEvents();
    for (QAction* a : needSelection)
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(f().undobutton->isEnabled());
}

// Closing the only page shows Panel1 with the default title "Nib" in place of the pages. It also
// disables the Edition, Chercher and Format menus and every command that needs a document.
TEST_F(PagesTest, ClosingTheLastPageEmptiesTheWorkspace) {
    start();
    ASSERT_EQ(f().PageControl1->pageCount(), 1);
    EXPECT_FALSE(f().Panel1->isVisible());
    EXPECT_TRUE(f().Edition1->menuAction()->isEnabled());
    f().PageControl1->removePage(f().activePage());
    f().UpdateCommandStates();
    EXPECT_TRUE(f().Panel1->isVisible());
    EXPECT_EQ(f().Panel1->text(), QString("Nib"));
    for (QMenu* m : {f().Edition1, f().Chercher1, f().Format1})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->title().toStdString();
    for (QAction* a : {f().Close1, f().Enregistrer1, f().saveas, f().Imprimer1, f().printButton,
                       f().dateButton, f().surlignButton, f().saveButton})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

// A selection is made first so that cut, copy and the case commands start enabled. The test then
// checks that closing the page turns them off rather than leaving them as they were.
TEST_F(PagesTest, AnEmptyWorkspaceShowsNoCountsAndNoFormattingCommands) {
    start();
    type("Quelques mots");
    QTextCursor c = editor().textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    editor().setTextCursor(c); // a selection enables cut, copy and the case commands
    processEvents();
    ASSERT_FALSE(panel(2).isEmpty());
    // The "No" answer is queued before the close. Closing a modified page asks exactly one
    // question, and "No" lets the page close without saving.
    prompter().then(Answer::button_(ButtonNo));
    f().Close1Click();
    ASSERT_EQ(prompter().messages().size(), 1); // the page was modified: "Non"
    ASSERT_EQ(f().PageControl1->pageCount(), 0);
    // With no page, the three count panels are empty rather than showing zeros, and every action
    // of ToolBar1 is disabled.
    for (int i : {0, 1, 2})
        EXPECT_TRUE(panel(i).isEmpty()) << i << ": " << panel(i).toStdString();
    for (QAction* a : f().ToolBar1->actions())
        EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();
    for (QAction* a : {f().cutButton, f().copyButton, f().undobutton, f().majusButton,
                       f().minusButton, f().CapitButton})
        EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();
    EXPECT_FALSE(f().fontname->isEnabled());
    EXPECT_FALSE(f().FontSize->isEnabled());

    // A new page brings them back.
    f().Nouveau1Click();
    EXPECT_TRUE(f().boldbutton->isEnabled());
    EXPECT_TRUE(f().fontname->isEnabled());
    EXPECT_EQ(panel(0), QString("L: 1"));
}

// The focus is cleared by hand and an ActivationChange event is sent. The window must then give
// the keyboard to the editor of the shown page, which is the second page, not the first.
TEST_F(PagesTest, TheShownPageTakesTheKeyboardWhenTheWindowComesBack) {
    start();
    f().Nouveau1Click();
    TRichEdit98* second = f().activeEditor();
    // As after a dialog: the keyboard left nowhere.
    f().activateWindow();
    QApplication::setActiveWindow(&f());
    processEvents();
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&f(), &activation);
    ASSERT_TRUE(f().isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), second);

    // A control of the window the user is on keeps it.
    f().FontSize->setFocus();
    QApplication::sendEvent(&f(), &activation);
    EXPECT_EQ(QApplication::focusWidget(), f().FontSize);
}

// Both settings are tried in turn. Each must reach the editor without marking the document
// modified, adding a "*" or enabling Save.
TEST_F(PagesTest, SwitchingLinkDetectionLeavesTheDocumentUnmodified) {
    start();
    type("voir http://exemple.fr ");
    // Clears the modified flag after typing, so any change of state in the loop comes from the
    // switch itself.
    f().activePage()->setModified(false);
    ASSERT_EQ(caption(0), QString("sans titre1"));
    for (bool on : {false, true}) {
        f().AutoURL1->setChecked(on);
        f().ApplyAutoURL();
        processEvents();
        EXPECT_EQ(editor().autoUrlDetect(), on);
        EXPECT_FALSE(editor().modified());
        EXPECT_EQ(caption(0), QString("sans titre1"));
        EXPECT_FALSE(f().saveButton->isEnabled());
    }
    // The typing is still one undo away: nothing was reloaded.
    EXPECT_TRUE(editor().document()->isUndoAvailable());
}

// Undoing back to the unmodified state must remove the "*" and disable Save again.
TEST_F(PagesTest, TheCaptionFollowsTheModifiedStateBothWays) {
    start();
    type("a");
    EXPECT_EQ(caption(0), QString("sans titre1*"));
    EXPECT_TRUE(f().saveButton->isEnabled());
    editor().undo();
    processEvents();
    EXPECT_EQ(caption(0), QString("sans titre1"));
    EXPECT_FALSE(f().saveButton->isEnabled());
}

// The first four characters, "gras", get bold, 10.5 pt and superscript. A selection inside them
// checks bold and exposant, but not indice. The size box shows 10 because the size is rounded down
// to whole points. At position 8, inside "normal", the default 8 pt applies and the bold and
// exposant buttons come up unchecked.
TEST_F(PagesTest, ToolbarFollowsTheCharacterFormat) {
    start();
    type("gras normal");
    QTextCursor c(editor().document());
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(10.5);
    bold.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.mergeCharFormat(bold);
    editor().select(1, 2);
    processEvents();
    EXPECT_TRUE(f().boldbutton->isChecked());
    EXPECT_TRUE(f().expoButton->isChecked());
    EXPECT_FALSE(f().indiceButton->isChecked());
    EXPECT_EQ(f().FontSize->text(), QString("10")); // whole points, rounded down
    editor().setSelStart(8);
    processEvents();
    EXPECT_FALSE(f().boldbutton->isChecked());
    EXPECT_FALSE(f().expoButton->isChecked());
    EXPECT_EQ(f().FontSize->text(), QString("8"));
}

// Centring the paragraph checks the centre button. Justifying it then changes none of the three
// buttons, so centre stays checked and left and right stay off.
TEST_F(PagesTest, JustifiedParagraphLeavesTheAlignmentButtonsAlone) {
    start();
    type("texte");
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor(editor().document()).mergeBlockFormat(centred);
    editor().setSelStart(1);
    processEvents();
    ASSERT_TRUE(f().centrerButton->isChecked());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    QTextCursor(editor().document()).mergeBlockFormat(justified);
    editor().setSelStart(2);
    processEvents();
    EXPECT_TRUE(f().centrerButton->isChecked());
    EXPECT_FALSE(f().gaucheButton->isChecked());
    EXPECT_FALSE(f().droitButton->isChecked());
}

// Twips divide by 20 to give points. 730 gives 36.5, truncated to 36, plus the ruler's offset of
// 4. -150 gives -7.5, truncated toward zero to -7, with no offset. 400 gives 20, plus 7.
TEST_F(PagesTest, RulerShowsIndentsWithItsOffsets) {
    start();
    EXPECT_TRUE(f().rruler1->isVisible());
    type("retrait");
    ParaFormat p;
    p.mask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    p.startIndentTwips = 730; // 36.5 pt
    p.offsetTwips = -150;     // -7.5 pt: truncated toward zero
    p.rightIndentTwips = 400; // 20 pt
    editor().setParaFormat(p);
    editor().setSelStart(3);
    processEvents();
    EXPECT_EQ(f().rruler1->firstIndent(), 36 + 4);
    EXPECT_EQ(f().rruler1->leftIndent(), -7);
    EXPECT_EQ(f().rruler1->rightIndent(), 20 + 7);
}

// The new page shows 0 / 0. Going back to index 0 must refresh the counts to those of "un deux", 7
// characters on 1 line, and make that page's editor the active one.
TEST_F(PagesTest, SwitchingPagesFocusesAndRefreshesTheStatus) {
    start();
    type("un deux");
    f().Nouveau1Click();
    processEvents();
    EXPECT_EQ(panel(2), QString("Car.: 0 / Li.: 0"));
    f().PageControl1->setCurrentIndex(0);
    processEvents();
    EXPECT_EQ(panel(2), QString("Car.: 7 / Li.: 1"));
    EXPECT_EQ(f().activeEditor(), f().PageControl1->page(0)->editor());
}

// Each Fichier1Click recomputes the File menu. Save follows the modified state of the active page,
// and Export follows whether any page is open.
TEST_F(PagesTest, FileMenuEnablesSaveAndExportByTheActiveDocument) {
    start();
    f().Fichier1Click();
    EXPECT_FALSE(f().Enregistrer1->isEnabled());
    EXPECT_TRUE(f().Exporter1->isEnabled());
    type("x");
    f().Fichier1Click();
    EXPECT_TRUE(f().Enregistrer1->isEnabled());
    f().PageControl1->removePage(f().activePage());
    f().Fichier1Click();
    EXPECT_FALSE(f().Exporter1->isEnabled());
}

// Passing any argument stops the untitled page from being created, so the workspace shows Panel1
// while the window is maximised.
TEST_F(PagesTest, CommandLineFullScreenSwitch) {
    // "-fs" only counts in the first place and is never opened as a file.
    start({"-fs"});
    EXPECT_TRUE(f().isMaximized());
    EXPECT_EQ(f().PageControl1->pageCount(), 0); // arguments given: no untitled page
    EXPECT_TRUE(f().Panel1->isVisible());
}

// guarded catches the NibError thrown by the handler and shows its text in one error-kind message
// box. That box is answered by the queued OK.
TEST_F(PagesTest, HandlersRunGuardedAndShowTheErrorBox) {
    start();
    prompter().then(Answer::button_(ButtonOk));
    guarded([] { throw NibError(QStringLiteral("Impossible d'ouvrir")); });
    ASSERT_EQ(prompter().messages(), QStringList{"Impossible d'ouvrir"});
    EXPECT_EQ(prompter().asked.back().messageKind, MessageKind::Error);
}

} // namespace
} // namespace nib::test
