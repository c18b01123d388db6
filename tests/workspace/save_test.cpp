// Saving: backups, the six filters of "Enregistrer sous", the plain-text question, the
// empty-document question, and a write that fails for real.
#include "tests/workspace/DocumentsTest.h"

#include "formats/DocumentForm.h"
#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"

#include <QDir>
#include <QFileInfo>

namespace nib::test {
namespace {

using SaveTest = DocumentsTest;

// Backups take the name with "~" put before the extension, so the backup of x.txt is x.~txt, and
// an older backup there is overwritten by the file's content from just before the save. The
// trailing "*" in the caption marks unsaved changes, and saving clears it along with the modified
// flag and the save button.
TEST_F(SaveTest, SaveKeepsABackupAndWritesPlainTextByExtension) {
    startEmpty();
    const QString path = temp.write("x.txt", "ancien");
    temp.write("x.~txt", "plus ancien");
    open(path);
    type("nouveau ");
    EXPECT_EQ(activeCaption(), QString("x.txt*"));
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(temp.read("x.~txt"), QByteArray("ancien"));
    EXPECT_EQ(temp.read("x.txt"), QByteArray("nouveau ancien"));
    EXPECT_EQ(activeCaption(), QString("x.txt"));
    EXPECT_FALSE(editor().modified());
    EXPECT_FALSE(f().saveButton->isEnabled());

    // Without an extension the "~" follows a dot added to the name, so LISEZMOI backs up to
    // LISEZMOI.~.
    const QString bare = temp.write("LISEZMOI", "sans extension");
    open(bare);
    type("! ");
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(temp.read("LISEZMOI.~"), QByteArray("sans extension"));
    EXPECT_EQ(temp.read("LISEZMOI"), QByteArray("! sans extension"));

    // Upper-case extensions are the same forms: TXT is plain text, Rtf is rich text.
    const QString rich = temp.write("y.Rtf", "{\\rtf1\\ansi texte\\par}");
    open(rich);
    type("X");
    run([&] { f().Enregistrer1Click(); });
    // The rich file holds exactly the editor's RTF stream, and the backup keeps the extension's
    // case, giving y.~Rtf.
    EXPECT_EQ(temp.read("y.Rtf"), editor().streamOut(StreamFormat::Rtf));
    EXPECT_TRUE(QFileInfo::exists(temp.path("y.~Rtf")));
}

// Saving an untitled document with no text asks the same question twice. The queued answers are
// Yes, Yes, then the file dialog's answer with filter 1, after which the page is named by that
// path.
TEST_F(SaveTest, EmptyUntitledDocumentIsAskedAboutTwice) {
    start();
    const QString path = temp.path("vide.txt");
    prompter().then(yes()).then(yes()).then(Answer::file_(path, 1));
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(prompter().messages(),
              QStringList({"Enregistrer un document vide ?", "Enregistrer un document vide ?"}));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(activeHint(), path);

    // Answering No to the first question stops the save. The new page keeps its untitled name
    // "sans titre2", so the number is not reused after the first untitled page was saved under a
    // name.
    prompter().then(no());
    f().Nouveau1Click();
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(activeHint(), QString("sans titre2"));
}

TEST_F(SaveTest, SaveAsPreselectsTheFilterOfTheDocumentAndProposesItsName) {
    startEmpty();
    open(temp.write("lettre.rtc", DeflateStream("du texte")));
    // A cancelled dialog stays in the prompter's record, so its settings can still be checked:
    // filter 5 is the .rtc page, and the proposed name drops the extension.
    prompter().then(Answer::cancel());
    run([&] { f().saveasClick(); });
    const Question& dialog = prompter().asked.back();
    EXPECT_EQ(dialog.kind, QString("save"));
    EXPECT_EQ(dialog.text, kSaveFilter);
    EXPECT_EQ(dialog.filterIndex, 5);
    EXPECT_EQ(dialog.fileName, QString("lettre"));

    // An untitled document keeps the filter last used.
    f().Nouveau1Click();
    type("a");
    prompter().then(Answer::file_(temp.path("a.nib"), 2));
    run([&] { f().saveasClick(); });
    // This dialog opened on 5, the filter last proposed for lettre.rtc, and the answer picks 2.
    EXPECT_EQ(prompter().asked.back().filterIndex, 5);
    f().Nouveau1Click();
    type("b");
    prompter().then(Answer::cancel());
    run([&] { f().saveasClick(); });
    // The next untitled document is offered 2, the filter chosen in the previous answer.
    EXPECT_EQ(prompter().asked.back().filterIndex, 2);
}

TEST_F(SaveTest, TheFilterDecidesTheForm) {
    start();
    type("Bonjour");
    // The typed extension of another type gives way to the chosen one's; "Autre" keeps
    // the name and writes its extension's form.
    const struct {
        int filter;
        const char *typed, *written;
    } cases[] = {{1, "f1.rtf", "f1.txt"},
                 {2, "f2.txt", "f2.rtf"},
                 {5, "f5.txt", "f5.rtc"},
                 {6, "f6.log", "f6.log"},
                 {6, "f7.rtf", "f7.rtf"}};
    for (const auto& c : cases) {
        prompter().then(Answer::file_(temp.path(c.typed), c.filter));
        // A Yes is queued only for the .log case, since the question is expected there alone.
        if (QString(c.written).endsWith(".log")) prompter().then(yes()); // rich to plain text
        run([&] { f().saveasClick(); });
        EXPECT_EQ(activeCaption(), QString(c.written)) << c.filter;
        EXPECT_FALSE(editor().modified());
    }
    // The text stays "Bonjour" through every save, so this final RTF stream is what each rich file
    // should hold.
    const QByteArray rtf = editor().streamOut(StreamFormat::Rtf);
    EXPECT_EQ(temp.read("f1.txt"), QByteArray("Bonjour"));
    EXPECT_EQ(temp.read("f2.rtf"), rtf);
    EXPECT_EQ(InflateStream(temp.read("f5.rtc")), rtf);
    // 0x78 0xDA is the zlib header for the highest compression level, so .rtc holds a zlib stream
    // rather than raw deflate data.
    EXPECT_EQ(temp.read("f5.rtc").left(2), QByteArray("\x78\xDA"));
    EXPECT_EQ(temp.read("f6.log"), QByteArray("Bonjour"));
    EXPECT_EQ(temp.read("f7.rtf"), rtf);
    // The typed names were replaced by the chosen ones, not written as well.
    for (const char* typed : {"f1.rtf", "f2.txt", "f5.txt"})
        EXPECT_FALSE(QFileInfo::exists(temp.path(typed))) << typed;
    // The plain-text question comes only when a rich document is written as text: here
    // from the ".rtc" page to "f6.log".
    EXPECT_EQ(prompter().messages(),
              QStringList{"Sauvegarde au format texte simple\nPerte des attributs"});
    // Recent files list the newest save first, so the five saves appear in reverse order.
    EXPECT_EQ(f().recentFiles().mid(0, 5),
              (QStringList{temp.path("f7.rtf"), temp.path("f6.log"), temp.path("f5.rtc"),
                           temp.path("f2.rtf"), temp.path("f1.txt")}));
}

// Replacing is accepted before the plain-text question, and the existing target is already moved
// to cible.~txt by then. Answering No therefore leaves no cible.txt at all, yet the target heads
// the recent files while the page keeps the source's name.
TEST_F(SaveTest, PlainTextQuestionAnsweredNoWritesNothing) {
    startEmpty();
    const QString source = temp.write("doc.rtf", "{\\rtf1 riche\\par}");
    const QString target = temp.write("cible.txt", "existant");
    open(source);
    prompter().then(Answer::file_(target, 1)).then(yes()).then(no());
    run([&] { f().saveasClick(); });
    EXPECT_EQ(prompter().messages(),
              (QStringList{"Le fichier cible.txt existe déjà.\nVoulez-vous le remplacer ?",
                           "Sauvegarde au format texte simple\nPerte des attributs"}));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(temp.read("cible.~txt"), QByteArray("existant"));
    EXPECT_EQ(f().recentFiles().first(), target);
    EXPECT_EQ(activeHint(), source);
}

TEST_F(SaveTest, TheNamesExtensionFollowsTheChosenTypeAndReplacingIsAsked) {
    startEmpty();
    const QByteArray original = "{\\rtf1\\ansi original\\par}";
    const QString rtf = temp.write("doc1.rtf", original);
    open(rtf);
    type("X");

    // "doc1" typed with the executable type: doc1.exe, never doc1.rtf.
    prompter().then(Answer::file_(temp.path("doc1"), kExeFilterIndex));
    run([&] { f().saveasClick(); });
    // Finding a compressed document in doc1.exe shows that the chosen type gave "doc1" its .exe
    // extension. The page still shows doc1.rtf with "*", since an executable export leaves the
    // document as it was.
    EXPECT_TRUE(compressedDocumentOf(temp.read("doc1.exe")).has_value());
    EXPECT_EQ(temp.read("doc1.rtf"), original);
    EXPECT_EQ(activeCaption(), QString("doc1.rtf*"));

    // The extension of another type gives way to the chosen type's; the file there is
    // replaced only after the editor's own question, and No writes nothing.
    prompter().then(Answer::file_(temp.path("doc1.txt"), 2)).then(no());
    run([&] { f().saveasClick(); });
    // Only the replace question came: the target is written as RTF, so no plain-text question is
    // asked.
    ASSERT_EQ(prompter().messages().size(), 1);
    EXPECT_EQ(prompter().messages().first(),
              QString("Le fichier doc1.rtf existe déjà.\nVoulez-vous le remplacer ?"));
    EXPECT_EQ(temp.read("doc1.rtf"), original);
    EXPECT_FALSE(QFileInfo::exists(temp.path("doc1.txt")));
    // No to replacing leaves the page unsaved.
    EXPECT_TRUE(editor().modified());

    // A name of the user's own keeps its extension and takes the chosen form.
    prompter().then(Answer::file_(temp.path("notes.md"), 2));
    run([&] { f().saveasClick(); });
    // A name outside the known extensions, such as notes.md, is written in the form of filter 2,
    // which is RTF.
    EXPECT_TRUE(temp.read("notes.md").startsWith("{\\rtf"));
    EXPECT_EQ(activeCaption(), QString("notes.md"));
}

// Filter 0 matches no filter, so the typed .nib name picks the protected form, and the two text
// answers are the password and its confirmation. The file starts with the bytes checked here and
// does not contain the typed text.
TEST_F(SaveTest, AnUnrecognisedTypeGoesByTheTypedNameNeverPlainText) {
    start();
    type("Secret");
    // The dialog's type matched none of the filters: "x.nib" is still protected.
    prompter()
        .then(Answer::file_(temp.path("x.nib"), 0))
        .then(Answer::text_("mot"))
        .then(Answer::text_("mot"));
    run([&] { f().saveasClick(); });
    const QByteArray file = temp.read("x.nib");
    EXPECT_TRUE(file.startsWith("&*"));
    EXPECT_FALSE(file.contains("Secret"));
    EXPECT_EQ(activeCaption(), QString("x.nib"));
}

// An executable export writes a file but leaves the page untitled, modified and out of the recent
// files.
TEST_F(SaveTest, ExecutableExportLeavesTheDocumentAsItWas) {
    start();
    type("Bonjour le monde");
    const QStringList recent = f().recentFiles();
    const QString path = temp.path("lire.exe");
    prompter().then(Answer::file_(path, kExeFilterIndex));
    run([&] { f().saveasClick(); });
    EXPECT_EQ(activeCaption(), QString("sans titre1*"));
    EXPECT_EQ(activeHint(), QString("sans titre1"));
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(f().recentFiles(), recent);

    const QByteArray exe = temp.read("lire.exe");
    const QByteArray stub = viewerStub();
    ASSERT_GT(stub.size(), 0);
    EXPECT_TRUE(exe.startsWith(stub));
    const auto document = compressedDocumentOf(exe);
    ASSERT_TRUE(document.has_value());
    // The document lies inside exe right after the viewer stub, and it inflates back to the
    // editor's RTF stream.
    EXPECT_EQ(document->data() - exe.data(), stub.size());
    EXPECT_EQ(InflateStream(*document), editor().streamOut(StreamFormat::Rtf));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
}

// The limit object lives only inside the braces, so the checks below run without it. The old file
// is renamed to x.~txt before the write. When the write fails, the partial file is gone, only the
// backup remains, and the page stays modified.
TEST_F(SaveTest, AFailedWriteAfterTheBackupLeavesTheBackupWhole) {
    startEmpty();
    const QString path = temp.write("x.txt", "version 1");
    open(path);
    type("version 2 ");
    prompter().then(ok());
    {
        FileSizeLimit fullDisk(4);
        run([&] { f().Enregistrer1Click(); });
    }
    EXPECT_EQ(prompter().messages(),
              QStringList{"Impossible de créer le fichier " + path + " : fichier trop grand"});
    EXPECT_EQ(temp.read("x.~txt"), QByteArray("version 1"));
    EXPECT_FALSE(QFileInfo::exists(path)); // no truncated file in its place
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(activeCaption(), QString("x.txt*"));
}

TEST_F(SaveTest, AFailedWriteWithoutABackupLeavesTheOldFileInPlace) {
    startEmpty();
    const QString path = temp.write("y.rtc", DeflateStream("contenu ancien"));
    // A folder where the backup would go: the rename fails, so the old file stays.
    QDir(temp.path()).mkpath("y.~rtc/occupé");
    open(path);
    type("perdu? ");
    prompter().then(ok());
    {
        FileSizeLimit fullDisk(4);
        run([&] { f().Enregistrer1Click(); });
    }
    EXPECT_EQ(prompter().messages(),
              QStringList{"Impossible de créer le fichier " + path + " : fichier trop grand"});
    // The rename failed, so the old compressed file is still whole and inflates to its former
    // text.
    EXPECT_EQ(InflateStream(temp.read("y.rtc")), QByteArray("contenu ancien"));
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(activeCaption(), QString("y.rtc*"));
}

// Save all saves every page, the unmodified p1 and p2 too (hence their backups), and asks a name
// for the untitled one. It ends on the first page.
TEST_F(SaveTest, SaveAllSavesEveryPageFromTheLast) {
    startEmpty();
    open(temp.write("p1.txt", "un"));
    open(temp.write("p2.txt", "deux"));
    f().Nouveau1Click();
    type("trois");
    prompter().then(Answer::file_(temp.path("p3.txt"), 1));
    run([&] { f().ToutEnregistrer1Click(); });
    EXPECT_EQ(temp.read("p3.txt"), QByteArray("trois"));
    EXPECT_TRUE(QFileInfo::exists(temp.path("p1.~txt")));
    EXPECT_TRUE(QFileInfo::exists(temp.path("p2.~txt")));
    EXPECT_EQ(f().PageControl1->currentIndex(), 0);
}

} // namespace
} // namespace nib::test
