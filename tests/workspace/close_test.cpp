// Closing one page, all pages and the main window, with the questions for modified ones.
#include "tests/workspace/DocumentsTest.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace nib::test {
namespace {

using CloseTest = DocumentsTest;

QString question(const QString& caption) {
    return "Fichier: " + caption + ", modifié. Enregistrer ???";
}

// Goes through three closes of one page: Cancel keeps the modified page, Yes saves it and empties
// the workspace, and an unmodified page closes with no question.
TEST_F(CloseTest, CloseAsksAboutAModifiedDocument) {
    startEmpty();
    const QString path = temp.write("c.txt", "texte");
    open(path);
    type("plus de ");
    // The answer is queued before the command runs, so the prompter has it ready for the question
    // that the close raises.
    prompter().then(cancel());
    run([&] { f().Close1Click(); });
    EXPECT_EQ(pages(), 1);
    const Question& asked = prompter().asked.back();
    EXPECT_EQ(asked.text, question("c.txt*"));
    // The question offers all three buttons, compared here as the unsigned OR of their flags.
    EXPECT_EQ(asked.buttons, unsigned(ButtonYes | ButtonNo | ButtonCancel));

    prompter().then(yes());
    run([&] { f().Close1Click(); });
    EXPECT_EQ(pages(), 0);
    // The typing went in before the opened text, so the saved file reads "plus de " followed by
    // "texte".
    EXPECT_EQ(temp.read("c.txt"), QByteArray("plus de texte"));
    // With no page left, the panel is shown and the Edition menu is disabled.
    EXPECT_TRUE(f().Panel1->isVisible());
    EXPECT_FALSE(f().Edition1->menuAction()->isEnabled());

    open(path);
    run([&] { f().Close1Click(); }); // unmodified: no question
    EXPECT_EQ(pages(), 0);
}

TEST_F(CloseTest, ACancelledSaveKeepsThePageAndItsChanges) {
    start();
    type("brouillon");
    // Yes answers the save question, and the second answer cancels the file dialog that an
    // untitled document needs; the page and its text must both survive.
    prompter().then(yes()).then(Answer::cancel()); // the save dialog is cancelled
    run([&] { f().Close1Click(); });
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(editor().text(), QString("brouillon"));
}

TEST_F(CloseTest, CloseAllAsksFromTheLastPage) {
    startEmpty();
    for (const char* name : {"t1.txt", "t2.txt", "t3.txt"}) {
        open(temp.write(name, name));
        type("*");
    }
    // The questions run from the last page back to the first, so Cancel goes to t3, No to t2 and
    // Yes to t1. Cancel keeps t3's page but the questions go on. t2 closes unchanged on disk, and
    // t1 is saved as "*t1.txt" because the star was typed before its text.
    prompter().then(cancel()).then(no()).then(yes());
    run([&] { f().FermerTout1Click(); });
    EXPECT_EQ(prompter().messages(),
              QStringList({question("t3.txt*"), question("t2.txt*"), question("t1.txt*")}));
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(caption(0), QString("t3.txt*"));
    EXPECT_EQ(temp.read("t2.txt"), QByteArray("t2.txt"));
    EXPECT_EQ(temp.read("t1.txt"), QByteArray("*t1.txt"));

    // From the last page, with nothing modified: everything closes.
    f().Nouveau1Click();
    // This No answers the question about t3, which is still modified; the new untitled page is
    // unmodified and closes without a question.
    prompter().then(no());
    run([&] { f().FermerTout1Click(); });
    EXPECT_EQ(pages(), 0);
}

TEST_F(CloseTest, ClosingTheWindowAsksAboutEachModifiedDocument) {
    startEmpty();
    open(temp.write("w1.txt", "un"));
    type("1");
    open(temp.write("w2.txt", "deux"));
    open(temp.write("w3.txt", "trois"));
    type("3");
    // Here the pages are asked about from first to last. Cancel on w1 makes the query fail, yet w3
    // is still asked about and saved. w2 is unmodified and is never asked about.
    prompter().then(cancel()).then(yes());
    EXPECT_FALSE(f().FormCloseQuery());
    EXPECT_EQ(prompter().messages(), QStringList({question("w1.txt*"), question("w3.txt*")}));
    EXPECT_EQ(temp.read("w3.txt"), QByteArray("3trois"));
    EXPECT_EQ(pages(), 3);

    // Only w1 is still modified, since w3 was saved; No discards its changes and lets the window
    // close.
    prompter().then(no());
    EXPECT_TRUE(f().FormCloseQuery());
}

TEST_F(CloseTest, AFailedSaveKeepsTheWindowAndThePageOpen) {
    startEmpty();
    const QString first = temp.write("k1.txt", "garde");
    open(first);
    type("x");
    open(temp.write("k2.txt", "aussi"));
    type("y");
    {
        // A limit of 2 bytes makes the write of "xgarde" (6 bytes) fail, and the failure is
        // reported as "fichier trop grand".
        FileSizeLimit fullDisk(2);
        // The failed save ends the closing: the second document is not asked about.
        prompter().then(yes()).then(ok());
        EXPECT_FALSE(f().FormCloseQuery());
        EXPECT_EQ(prompter().messages(),
                  QStringList({question("k1.txt*"), "Impossible de créer le fichier " + first +
                                                        " : fichier trop grand"}));

        // "Fermer" keeps a page whose save failed.
        f().PageControl1->setCurrentIndex(1);
        // Page 1 is k2; Yes starts its save, which fails under the same limit, and OK dismisses
        // the error box.
        prompter().then(yes()).then(ok());
        run([&] { f().Close1Click(); });
    }
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(activeCaption(), QString("k2.txt*"));
    EXPECT_TRUE(editor().modified());
    // The files named with "~" still hold the original text of both documents after the failed
    // saves.
    EXPECT_EQ(temp.read("k1.~txt"), QByteArray("garde"));
    EXPECT_EQ(temp.read("k2.~txt"), QByteArray("aussi"));
}

} // namespace
} // namespace nib::test
