// Unsaved work kept for recovery: autosave, restore after a crash, protected pages,
// the clean end, damaged data, two editors at once, and the last session reopened.
#include "tests/workspace/DocumentsTest.h"

#include "app/SettingsLocation.h"
#include "formats/DocumentReading.h"
#include "tests/support/RecoveryFiles.h"
#include "workspace/Autosaver.h"
#include "workspace/RecoveryFolder.h"
#include "workspace/RecoveryIndex.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace nib::test {
namespace {

TEST(RecoveryIndexTest, ReadsBackWhatItWritesAndRefusesWhatItCouldNotHaveWritten) {
    RecoveryIndex index;
    // One page of each form, with current set to 1, must parse back equal to what was written.
    index.pages = {{"1.rtf", "sans titre1", "", DocumentForm::PlainText},
                   {"2.nib", "p.nib", "/home/u/p.nib", DocumentForm::Nib},
                   {"3.rtf", "a b.rtf", "/tmp/a b.rtf", DocumentForm::Rtf}};
    index.current = 1;
    EXPECT_EQ(parseIndex(indexBytes(index)), index);

    const struct {
        const char* why;
        const char* bytes;
    } damaged[] = {
        {"not JSON", "{\"pages\": [ {"},
        {"no pages", "{\"current\": 0}"},
        {"a path outside the folder",
         R"({"pages":[{"file":"../x.rtf","caption":"x","path":"","form":".rtf"}]})"},
        {"a relative document path",
         R"({"pages":[{"file":"1.rtf","caption":"x","path":"x.rtf","form":".rtf"}]})"},
        {"an unknown form",
         R"({"pages":[{"file":"1.rtf","caption":"x","path":"","form":".doc"}]})"},
        {"a protected page read as RTF",
         R"({"pages":[{"file":"1.rtf","caption":"x","path":"/p.nib","form":".nib"}]})"},
        {"one copy twice",
         R"({"pages":[{"file":"1.rtf","caption":"x","path":"","form":".txt"},{"file":"1.rtf","caption":"y","path":"","form":".txt"}]})"},
    };
    // parseIndex refuses every damaged entry, and the reason is printed on failure.
    for (const auto& d : damaged)
        EXPECT_FALSE(parseIndex(d.bytes)) << d.why;
    // An index with no pages and a current past their end still parses, with current reset to -1.
    const auto outOfRange = parseIndex(R"({"pages":[],"current":4})");
    ASSERT_TRUE(outOfRange);
    EXPECT_EQ(outOfRange->current, -1);
}

class RecoveryTest : public DocumentsTest {
protected:
    // The recovery root lies inside the temporary folder, under state/nib/recovery.
    QString root() const { return temp.path("state/nib/recovery"); }
    // The run folders of live or left editors (not what was set aside).
    QStringList runFolders() const {
        // Only names that start with a digit count, so the "kept" folder is left out.
        return QDir(root())
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^[0-9]"));
    }
    QStringList keptFolders() const {
        return QDir(root() + "/kept").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Writes nib.ini in the temporary folder; the tests use it to switch autosave or session
    // reopening on and off.
    void settingsFile(const QByteArray& text) { temp.write("nib.ini", text); }
    // Makes a copy at once instead of waiting for the autosave timer.
    void saveNow() { f().autosaver()->saveNow(); }
    // The window goes without closing, as in a crash: the copies stay behind.
    void crash() { form.reset(); }
    QString plainFile(const QString& name, const QByteArray& text) {
        return temp.write(name, text);
    }
    QString protectedFile(const QString& name, const QByteArray& text) {
        return temp.write(name, nib::test::protectedFile("{\\rtf1 " + text + "}", "sesame"));
    }
    // Reads the single index under the root. No index or more than one, as when another run's
    // folder is there, gives nullopt, and so does a file that cannot be opened.
    std::optional<RecoveryIndex> ownIndex() {
        const QStringList indexes = filesNamed(root(), "index.json");
        if (indexes.size() != 1) return std::nullopt;
        QFile file(indexes.first());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return parseIndex(file.readAll());
    }
    // This is the password that protectedFile uses.
    static Answer password() { return Answer::text_("sesame"); }
};

TEST_F(RecoveryTest, AutosaveCopiesChangedPagesAndLetsSavedOnesGo) {
    // The test turns autosave on here and writes it back off at its end.
    settingsFile("[recovery]\nautosave=1\n");
    start();
    type("premier jet");
    // Polls for up to 5 s until this run's index lists one page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownIndex() && ownIndex()->pages.size() == 1; }, 5000))
        << "no copy within the autosave interval";
    const RecoveryIndex index = *ownIndex();
    EXPECT_EQ(index.pages[0].caption, QString("sans titre1"));
    EXPECT_EQ(index.current, 0);
    const QStringList copies = filesNamed(root(), index.pages[0].file);
    ASSERT_EQ(copies.size(), 1);
    // 0x0077 covers the group and other bits of Qt's permission flags, so none of them may be set
    // on the copy's folder.
    EXPECT_EQ(QFileInfo(QFileInfo(copies[0]).path()).permissions() & 0x0077, 0)
        << "the folder is the user's alone";
    // An unprotected page's copy holds its text in plain form.
    EXPECT_TRUE(everyByteUnder(root()).contains("premier jet"));

    prompter().then(Answer::file_(temp.path("jet.rtf"), 2));
    run([&] { f().saveasClick(); });
    // After the save and its pending writes, the copy file is deleted and the index lists no page.
    f().autosaver()->waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(copies[0]));
    ASSERT_TRUE(ownIndex());
    EXPECT_TRUE(ownIndex()->pages.isEmpty());

    settingsFile("[recovery]\nautosave=0\n");
}

// A big page is not copied between two keys (the copy would pause typing): it waits until
// the user stops for a moment.
TEST_F(RecoveryTest, BigPagesAreCopiedOnceTypingPauses) {
    settingsFile("[recovery]\nautosave=1\n");
    start();
    // Pages over 10 characters count as big, so the typed words pass the limit almost at once.
    f().autosaver()->setBusyPageCharacters(10);
    QElapsedTimer typing;
    typing.start();
    // Types "mot " every 100 ms for 1.5 s; no copy may be written during this time.
    while (typing.elapsed() < 1500) {
        type("mot ");
        QTest::qWait(100);
    }
    f().autosaver()->waitForWrites();
    EXPECT_FALSE(everyByteUnder(root()).contains("mot")) << "copied while the user typed";
    // Once typing stops, a copy has to appear within 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownIndex() && ownIndex()->pages.size() == 1; }, 5000))
        << "no copy once typing paused";
    f().autosaver()->waitForWrites();
    EXPECT_TRUE(everyByteUnder(root()).contains("mot mot"));

    settingsFile("[recovery]\nautosave=0\n");
}

TEST_F(RecoveryTest, ProtectedPagesAreCopiedEncipheredUnderTheirOwnKey) {
    const QString path = protectedFile("p.nib", "Texte connu");
    start();
    prompter().then(password());
    open(path);
    type("Confidentiel ");
    saveNow();
    // Nothing under the root, neither the typed text nor the file's original text, appears in
    // plain form.
    const QByteArray everything = everyByteUnder(root());
    EXPECT_FALSE(everything.contains("Confidentiel"));
    EXPECT_FALSE(everything.contains("Texte connu"));
    const QStringList copies = filesNamed(root(), "*.nib");
    ASSERT_EQ(copies.size(), 1);
    // The copy deciphers with the key of "sesame", and fails with any other key.
    const std::optional<QByteArray> back =
        readDocumentFile(copies[0], [] { return keyOf("sesame"); });
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->contains("Confidentiel"));
    EXPECT_FALSE(readDocumentFile(copies[0], [] { return keyOf("autre"); }));
}

TEST_F(RecoveryTest, AfterACrashThePagesComeBackAsTheyWere) {
    const QByteArray original = "texte du fichier";
    const QString a = plainFile("a.txt", original);
    const QString p = protectedFile("p.nib", "Dossier");
    start();
    type("brouillon");
    open(a);
    type("ajout ");
    prompter().then(password());
    open(p);
    type("secret ");
    // Three modified pages, untitled, a.txt and p.nib, are copied with page 1 current.
    f().PageControl1->setCurrentIndex(1);
    saveNow();
    // Dropping the form without closing it leaves the copies in place.
    crash();

    // Yes accepts the restore and the password unlocks the protected page.
    prompter().then(yes()).then(password());
    start();
    const auto questions = prompter().messages();
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_TRUE(questions[0].contains("3 documents non enregistrés")) << questions[0].toStdString();
    ASSERT_EQ(pages(), 3);
    EXPECT_EQ(caption(0), QString("sans titre1*"));
    EXPECT_EQ(caption(1), QString("a.txt*"));
    EXPECT_EQ(caption(2), QString("p.nib*"));
    // The restored pages keep their absolute paths, forms and keys, as well as their text and the
    // current page.
    EXPECT_EQ(f().PageControl1->page(1)->path(), QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(f().PageControl1->page(2)->form(), DocumentForm::Nib);
    EXPECT_EQ(f().PageControl1->page(2)->key(), keyOf("sesame"));
    EXPECT_EQ(f().PageControl1->page(0)->editor()->text(), QString("brouillon"));
    EXPECT_EQ(f().PageControl1->page(1)->editor()->text(), QString("ajout texte du fichier"));
    EXPECT_EQ(f().PageControl1->page(2)->editor()->text(), QString("secret Dossier"));
    EXPECT_EQ(activeCaption(), QString("a.txt*"));
    EXPECT_EQ(temp.read("a.txt"), original) << "the user's file is untouched until saved";

    // Only this run's copies are left, and a new page does not take a restored name.
    EXPECT_EQ(runFolders().size(), 1);
    EXPECT_TRUE(keptFolders().isEmpty());
    ASSERT_TRUE(ownIndex());
    EXPECT_EQ(ownIndex()->pages.size(), 3);
    // "sans titre1" is taken by a restored page, so the new page is numbered 2.
    run([&] { f().Nouveau1Click(); });
    EXPECT_EQ(activeCaption(), QString("sans titre2"));
}

TEST_F(RecoveryTest, DeclinedCopiesAreSetAsideAndAskedAboutOnce) {
    start();
    type("gardé");
    saveNow();
    crash();

    // An old set-aside copy goes after seven days.
    const QString old = root() + "/kept/" +
                        QDateTime::currentDateTime().addDays(-9).toString("yyyyMMdd-HHmmss") + "-x";
    QDir().mkpath(old);
    // Declining the restore opens a fresh, unmodified page and moves the copy into "kept".
    prompter().then(no());
    start();
    EXPECT_EQ(pages(), 1);
    EXPECT_FALSE(editor().modified());
    EXPECT_FALSE(QFileInfo::exists(old));
    ASSERT_EQ(keptFolders().size(), 1);
    EXPECT_TRUE(everyByteUnder(root() + "/kept").contains("gard"));
    crash();

    // No new question is asked: the message count stays at one, so a set-aside copy is not offered
    // again.
    start();
    EXPECT_EQ(prompter().messages().size(), 1) << "asked once only";
}

TEST_F(RecoveryTest, AQuitThatLeavesNothingUnsavedRemovesTheCopies) {
    start();
    type("abandonné");
    saveNow();
    // No answers the close question, the page is discarded and the run folder is deleted.
    prompter().then(no()); // "Enregistrer ???"
    f().close();
    processEvents();
    EXPECT_TRUE(runFolders().isEmpty());
    crash();
    start();
    // A start after a clean quit asks nothing new; the one message is the quit's question.
    EXPECT_EQ(prompter().messages().size(), 1) << "only the question of the quit";
}

TEST_F(RecoveryTest, TheEndOfTheDesktopSessionKeepsUnsavedPages) {
    start();
    type("fin de session");
    // After WMQueryEndSession the close asks nothing and leaves the copies, which come back
    // modified after Yes.
    f().WMQueryEndSession();
    f().close(); // the session closes the window without questions
    crash();
    prompter().then(yes());
    start();
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(editor().text(), QString("fin de session"));
    EXPECT_TRUE(editor().modified());
}

TEST_F(RecoveryTest, DamagedCopiesAreReportedAndKeptTheOthersRestored) {
    // Writes an index into a made-up run folder under the root and returns the folder's path.
    const auto leftRun = [&](const QString& name, const QByteArray& index) {
        const QString folder = root() + "/" + name;
        QDir().mkpath(folder);
        temp.write(QDir(temp.path()).relativeFilePath(folder + "/index.json"), index);
        return folder;
    };
    // An index that is not JSON.
    leftRun("1-garbage", "\x89PNG not an index");
    // A valid index whose protected copy is damaged and whose text copy is sound.
    const QString mixed = leftRun(
        "2-mixed",
        R"({"pages":[{"file":"1.nib","caption":"p.nib","path":"/nulle/part/p.nib","form":".nib"},)"
        R"({"file":"2.rtf","caption":"sans titre4","path":"","form":".txt"}],"current":1})");
    temp.write(QDir(temp.path()).relativeFilePath(mixed + "/1.nib"), "&*damaged container");
    temp.write(QDir(temp.path()).relativeFilePath(mixed + "/2.rtf"), "{\\rtf1 sauv\\'e9}");

    // OK answers the notice about damaged data, Yes accepts the restore, the password goes to
    // p.nib, and OK dismisses p.nib's failure.
    prompter().then(ok()).then(yes()).then(password()).then(ok());
    start();
    const QStringList said = prompter().messages();
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[0].contains("endommagées"));
    // The restore question may count the pages as one or as two documents.
    EXPECT_TRUE(said[1].contains("un document") || said[1].contains("2 documents"));
    EXPECT_TRUE(said[2].contains("« p.nib » n'a pas pu être restauré"));
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(activeCaption(), QString("sans titre4*"));
    EXPECT_EQ(editor().text(), QString("sauvé"));
    // Both left folders are moved into "kept".
    EXPECT_EQ(keptFolders().size(), 2) << "the damaged data is kept, not deleted";
}

TEST_F(RecoveryTest, TwoEditorsKeepTheirCopiesApart) {
    start();
    type("premier");
    saveNow();
    // A second window in the same process gets its own run folder.
    TForm1 second; // single instance off: another editor of the same user
    second.show();
    processEvents();
    // The first editor is still running, so the second one is not offered its copies.
    EXPECT_TRUE(prompter().messages().isEmpty()) << "a running editor's copies are not offered";
    DocumentsTest::typeInto(second.activeEditor(), "second");
    second.autosaver()->saveNow();
    EXPECT_EQ(runFolders().size(), 2);
    const QStringList indexes = filesNamed(root(), "index.json");
    ASSERT_EQ(indexes.size(), 2);
    for (const QString& index : indexes)
        EXPECT_EQ(QDir(QFileInfo(index).path()).entryList({"*.rtf"}).size(), 1);
}

TEST_F(RecoveryTest, TheLastSessionsFilesReopenInOrderWithTheSamePageCurrent) {
    // With session=1, the files open at the last close come back when the editor starts.
    settingsFile("[recovery]\nsession=1\n");
    const QString a = plainFile("a.txt", "a");
    const QString b = plainFile("b.txt", "b");
    const QString c = plainFile("c.txt", "c");
    startEmpty();
    for (const QString& path : {a, b, c})
        open(path);
    // b is the current page when the window closes.
    f().PageControl1->setCurrentIndex(1);
    f().close();
    processEvents();
    crash();

    // c is removed before the start, so only a and b return, with b current and no message shown.
    QFile::remove(c); // a file gone since is skipped
    start();
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(caption(0), QString("a.txt"));
    EXPECT_EQ(caption(1), QString("b.txt"));
    EXPECT_EQ(activeCaption(), QString("b.txt"));
    EXPECT_TRUE(prompter().messages().isEmpty());
}

} // namespace
} // namespace nib::test
