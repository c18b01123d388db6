// Protected documents: the password questions, wrong passwords, and what is written.
#include "tests/workspace/DocumentsTest.h"

#include "container/TZnStreams.h"
#include "formats/ProtectedDocument.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace nib::test {
namespace {

using ProtectedTest = DocumentsTest;

// This same message is shown for a wrong password, for a cancelled password question and for a
// damaged container.
const QString kWrongPassword = "Impossible d'ouvrir le fichier\nMot de passe incorrect";

// Answers a text question, here the password box.
Answer password(const QString& text) {
    return Answer::text_(text);
}

TEST_F(ProtectedTest, SavedWithAPasswordOpensOnlyWithIt) {
    start();
    type("Secret défense");
    const QString path = temp.path("s.nib");
    // Filter 3 of the save dialog chooses the protected form. The password is asked twice, and the
    // second answer has to match the first.
    prompter().then(Answer::file_(path, 3)).then(password("clé é")).then(password("clé é"));
    run([&] { f().saveasClick(); });
    const QByteArray file = temp.read("s.nib");
    ASSERT_GE(file.size(), 2);
    // The written file starts with "&*" and does not contain the typed text in plain form.
    EXPECT_EQ(file.left(2), QByteArray("&*"));
    EXPECT_FALSE(file.contains("Secret"));
    EXPECT_EQ(activeCaption(), QString("s.nib"));
    // Every text question asked during the save is masked and is titled "Mot de passe".
    for (const auto& q : prompter().asked)
        if (q.kind == "input") {
            EXPECT_TRUE(q.masked);
            EXPECT_EQ(q.caption, QString("Mot de passe"));
        }
    run([&] { f().Close1Click(); });

    // A wrong password followed by OK for the error box opens no page, yet the path still enters
    // the recent list.
    prompter().then(password("faux")).then(ok());
    open(path);
    EXPECT_EQ(prompter().messages(), QStringList{kWrongPassword});
    EXPECT_EQ(pages(), 0);
    EXPECT_EQ(f().recentFiles().first(), path);

    prompter().then(Answer::cancel()).then(ok()); // a cancelled question is a wrong password
    open(path);
    EXPECT_EQ(pages(), 0);

    // Only the right password opens the file, unmodified and not flagged as corrupt.
    prompter().then(password("clé é"));
    open(path);
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(editor().text(), QString("Secret défense"));
    EXPECT_FALSE(editor().modified());
    EXPECT_FALSE(f().FileCorrupt);
    // The page holds the key while it is open (Windows-1252 bytes of the password), and
    // lets it go when the document stops being protected.
    EXPECT_EQ(f().activePage()->key(), std::string("cl\xE9 \xE9"));
    // Saving as filter 2 under clair.rtf makes the page unprotected, so its key is emptied.
    prompter().then(Answer::file_(temp.path("clair.rtf"), 2));
    run([&] { f().saveasClick(); });
    EXPECT_EQ(activeCaption(), QString("clair.rtf"));
    EXPECT_TRUE(f().activePage()->key().empty());
}

TEST_F(ProtectedTest, PasswordsMustAgreeAndCancellingWritesNothing) {
    start();
    type("texte");
    const QString path = temp.path("m.nib");
    // "abc" and "abd" differ, so the mismatch message is shown and OK dismisses it. The next round
    // asks again, and Cancel on the confirmation ends the save.
    prompter()
        .then(Answer::file_(path, 3))
        .then(password("abc"))
        .then(password("abd"))
        .then(ok())
        .then(password("abc"))
        .then(Answer::cancel());
    run([&] { f().saveasClick(); });
    EXPECT_EQ(prompter().messages(), QStringList{"Les deux mots de passe ne sont pas identiques."});
    // Nothing was written: the file does not exist, the page is still modified and its hint is
    // still the untitled name.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(editor().modified());
    EXPECT_EQ(activeHint(), QString("sans titre1"));
}

TEST_F(ProtectedTest, PasswordsTheCipherCannotTakeAreAskedAgain) {
    start();
    type("texte");
    const QString path = temp.path("k.nib");
    const QString tooLong(300, 'a');
    // Each refused pair is followed by OK and the question is asked again. "漢字" is refused for its
    // characters, 300 'a's are refused as a key, and "bon" is accepted.
    prompter()
        .then(Answer::file_(path, 3))
        .then(password("漢字"))
        .then(password("漢字"))
        .then(ok())
        .then(password(tooLong))
        .then(password(tooLong))
        .then(ok())
        .then(password("bon"))
        .then(password("bon"));
    run([&] { f().saveasClick(); });
    const QStringList refused = prompter().messages();
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused[0].startsWith("Ce mot de passe contient des caractères"));
    EXPECT_TRUE(refused[1].startsWith("Ce mot de passe ne peut pas servir de clé."));
    // The third pair went through, so a protected file was written and the page counts as saved.
    EXPECT_EQ(temp.read("k.nib").left(2), QByteArray("&*"));
    EXPECT_FALSE(editor().modified());
}

TEST_F(ProtectedTest, EnregistrerAsksThePasswordEveryTime) {
    startEmpty();
    TZnStreams maker;
    // An empty password gives a container that is not enciphered, which opens without any password
    // question.
    const QString path =
        temp.write("e.nib", protectedDocumentBytes(maker, "{\\rtf1 avant\\par}", ""));
    open(path); // not enciphered: no question
    ASSERT_EQ(pages(), 1);
    type("Y");
    // Enregistrer asks for the password even on a page that had none. Once it is cancelled,
    // nothing is found at e.nib and the earlier content sits in e.~nib.
    prompter().then(Answer::cancel());
    run([&] { f().Enregistrer1Click(); });
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(temp.path("e.~nib")));
    EXPECT_TRUE(editor().modified());

    // The last file opened was not enciphered; a password still enciphers the next save.
    prompter().then(Answer::file_(path, 3)).then(password("pw")).then(password("pw"));
    run([&] { f().saveasClick(); });
    EXPECT_EQ(temp.read("e.nib").left(2), QByteArray("&*"));
    EXPECT_FALSE(editor().modified());
}

TEST_F(ProtectedTest, EmptyPasswordAndMissingStream) {
    start();
    type("ouvert");
    const QString path = temp.path("o.nib");
    // An empty password and its empty confirmation write a file that starts with "& " rather than
    // "&*", and it reopens without a question.
    prompter().then(Answer::file_(path, 3)).then(password("")).then(password(""));
    run([&] { f().saveasClick(); });
    EXPECT_EQ(temp.read("o.nib").left(2), QByteArray("& "));
    run([&] { f().Close1Click(); });
    open(path); // no question asked
    ASSERT_EQ(pages(), 1);
    EXPECT_TRUE(editor().text().contains("ouvert"));

    TZnStreams maker;
    // This container holds only a stream named "b" and no document stream, and is written to a
    // memory stream.
    MemoryStream other(std::string_view("autre"));
    maker.AddStream("b", &other);
    MemoryStream file;
    maker.SaveToStream(file);
    // A container of other streams is no document: shown empty, it would be saved over.
    const QString withoutDocument =
        temp.write("sans-a.nib", QByteArray(file.view().data(), file.size()));
    prompter().then(ok());
    open(withoutDocument);
    // Only the o.nib page stays open; the file without a document opens nothing and shows its own
    // message.
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(prompter().messages(), QStringList{noProtectedDocumentMessage(withoutDocument)});
    EXPECT_TRUE(prompter().messages().first().contains("ne contient pas de document"));

    // A FIFO named like a document is refused at once rather than waited on.
    const QString fifo = temp.path("tube.nib");
    // mkfifo returns 0 once the named pipe exists.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    prompter().then(ok());
    open(fifo);
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(prompter().messages().last().contains("pas un fichier ordinaire"));
}

TEST_F(ProtectedTest, DamagedFileReportsOnceAndTheNextOpenIsClean) {
    startEmpty();
    prompter().then(ok());
    // The "& " header is followed by three bytes that make no valid container; this is reported as
    // a wrong password, with OK for the box.
    open(temp.write("bad.nib", QByteArray("& \x01\x02\x03", 5)));
    EXPECT_EQ(prompter().messages(), QStringList{kWrongPassword});
    // FileCorrupt is clear after the error, so the next open starts clean and succeeds.
    EXPECT_FALSE(f().FileCorrupt);
    TZnStreams maker;
    open(temp.write("good.nib", protectedDocumentBytes(maker, "propre", "")));
    EXPECT_EQ(pages(), 1);

    // A missing file is the file error, not a wrong password.
    const QString absent = temp.path("absent.nib");
    prompter().then(ok());
    open(absent);
    EXPECT_TRUE(prompter().messages().last().startsWith("Impossible d'ouvrir le fichier"));
    EXPECT_TRUE(prompter().messages().last().contains(absent));
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(f().recentFiles().first(), absent);
}

} // namespace
} // namespace nib::test
