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
    EXPECT_EQ(temp.read("y.Rtf"), editor().streamOut(StreamFormat::Rtf));
    EXPECT_TRUE(QFileInfo::exists(temp.path("y.~Rtf")));
}

TEST_F(SaveTest, EmptyUntitledDocumentIsAskedAboutTwice) {
    start();
    const QString path = temp.path("vide.txt");
    prompter().then(yes()).then(yes()).then(Answer::file_(path, 1));
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(prompter().messages(),
              QStringList({"Enregistrer un document vide ?", "Enregistrer un document vide ?"}));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(activeHint(), path);

    prompter().then(no());
    f().Nouveau1Click();
    run([&] { f().Enregistrer1Click(); });
    EXPECT_EQ(activeHint(), QString("sans titre2"));
}

TEST_F(SaveTest, SaveAsPreselectsTheFilterOfTheDocumentAndProposesItsName) {
    startEmpty();
    open(temp.write("lettre.rtc", DeflateStream("du texte")));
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
    EXPECT_EQ(prompter().asked.back().filterIndex, 5);
    f().Nouveau1Click();
    type("b");
    prompter().then(Answer::cancel());
    run([&] { f().saveasClick(); });
    EXPECT_EQ(prompter().asked.back().filterIndex, 2);
}

TEST_F(SaveTest, TheFilterDecidesTheForm) {
    start();
    type("Bonjour");
    const struct {
        int filter;
        const char* name;
    } cases[] = {{1, "f1.rtf"}, {2, "f2.txt"}, {5, "f5.txt"}, {6, "f6.rtf"}};
    for (const auto& c : cases) {
        prompter().then(Answer::file_(temp.path(c.name), c.filter));
        run([&] { f().saveasClick(); });
        EXPECT_EQ(activeCaption(), QString(c.name)) << c.filter;
        EXPECT_FALSE(editor().modified());
    }
    const QByteArray rtf = editor().streamOut(StreamFormat::Rtf);
    EXPECT_EQ(temp.read("f1.rtf"), QByteArray("Bonjour"));
    EXPECT_EQ(temp.read("f2.txt"), rtf);
    EXPECT_EQ(InflateStream(temp.read("f5.txt")), rtf);
    EXPECT_EQ(temp.read("f5.txt").left(2), QByteArray("\x78\xDA"));
    EXPECT_EQ(temp.read("f6.rtf"), QByteArray("Bonjour"));
    // No question for plain text from an untitled or ".txt" document; from ".rtf" below.
    EXPECT_TRUE(prompter().messages().isEmpty());
    EXPECT_EQ(f().recentFiles().mid(0, 4), (QStringList{temp.path("f6.rtf"), temp.path("f5.txt"),
                                                        temp.path("f2.txt"), temp.path("f1.rtf")}));
}

TEST_F(SaveTest, PlainTextQuestionAnsweredNoWritesNothing) {
    startEmpty();
    const QString source = temp.write("doc.rtf", "{\\rtf1 riche\\par}");
    const QString target = temp.write("cible.txt", "existant");
    open(source);
    prompter().then(Answer::file_(target, 1)).then(no());
    run([&] { f().saveasClick(); });
    EXPECT_EQ(prompter().messages(),
              QStringList{"Sauvegarde au format texte simple\nPerte des attributs"});
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(temp.read("cible.~txt"), QByteArray("existant"));
    EXPECT_EQ(f().recentFiles().first(), target);
    EXPECT_EQ(activeHint(), source);
}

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
    EXPECT_EQ(document->data() - exe.data(), stub.size());
    EXPECT_EQ(InflateStream(*document), editor().streamOut(StreamFormat::Rtf));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
}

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
    EXPECT_EQ(prompter().messages(), QStringList{"Impossible de créer le fichier " + path});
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
    EXPECT_EQ(prompter().messages(), QStringList{"Impossible de créer le fichier " + path});
    EXPECT_EQ(InflateStream(temp.read("y.rtc")), QByteArray("contenu ancien"));
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(activeCaption(), QString("y.rtc*"));
}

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
