// The detached read-only viewer, and the viewer program carried by exported executables.
#include "tests/workspace/DocumentsTest.h"

#include "formats/DocumentForm.h"
#include "workspace/TForm2.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>

namespace nib::test {
namespace {

using ViewerTest = DocumentsTest;

// Viewers are children of the main form, so counting the TForm2 children counts the open viewers.
QList<TForm2*> viewers(TForm1& form) {
    return form.findChildren<TForm2*>();
}

TEST_F(ViewerTest, DetachingMakesAReadOnlySnapshot) {
    start();
    run([&] { f().Dtacher1Click(); });
    ASSERT_EQ(viewers(f()).size(), 1);
    TForm2* empty = viewers(f()).first();
    EXPECT_EQ(empty->windowTitle(), QString("sans titre1"));
    EXPECT_EQ(empty->rEditex->textLength(), 0);

    type("première ligne\nseconde ligne");
    editor().setSelStart(editor().lineIndex(1) + 3);
    run([&] { f().Dtacher1Click(); });
    ASSERT_EQ(viewers(f()).size(), 2);
    TForm2* snapshot = viewers(f()).last();
    EXPECT_EQ(snapshot->windowTitle(), QString("sans titre1*"));
    EXPECT_EQ(snapshot->rEditex->text(), QString("première ligne\nseconde ligne"));
    EXPECT_TRUE(snapshot->rEditex->isReadOnly());
    EXPECT_EQ(snapshot->rEditex->caretLine(), 1);
    EXPECT_EQ(snapshot->rEditex->selStart(), snapshot->rEditex->lineIndex(1) + 3);

    // Keys sent to the read-only viewer and typing in the editor both leave the snapshot's text
    // unchanged, because it is a copy.
    QTest::keyClicks(snapshot->rEditex, "xyz");
    type(" et la suite");
    EXPECT_EQ(snapshot->rEditex->text(), QString("première ligne\nseconde ligne"));

    // Copy is enabled at popup time only when the viewer has a selection.
    snapshot->PopupMenu1Popup();
    EXPECT_FALSE(snapshot->Copier1->isEnabled());
    snapshot->Selectionner1Click();
    snapshot->PopupMenu1Popup();
    EXPECT_TRUE(snapshot->Copier1->isEnabled());

    // Closing the document leaves both viewers; closing a viewer frees it.
    prompter().then(no());
    run([&] { f().Close1Click(); });
    EXPECT_EQ(viewers(f()).size(), 2);
    empty->close();
    processEvents();
    // Closing the viewer schedules its deletion, and sending the posted DeferredDelete events
    // carries it out, so the child count drops.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(viewers(f()).size(), 1);
}

// With --text the exported program prints its document on standard output and exits with 0. The
// wait allows 30 seconds.
TEST_F(ViewerTest, TheExportedExecutablePrintsItsDocument) {
    start();
    type("Texte exporté vers un programme");
    const QString path = temp.path("doc.exe");
    prompter().then(Answer::file_(path, kExeFilterIndex));
    run([&] { f().saveasClick(); });

    QProcess viewer;
    viewer.start(path, {"--text"});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(viewer.readAllStandardOutput())
                    .contains("Texte exporté vers un programme"));

    // The same program without a document says so instead of showing garbage.
    const QByteArray exe = temp.read("doc.exe");
    QByteArray damaged = exe;
    // Flipping one byte near the end leaves the viewer program without a readable document, and it
    // then exits with 1. The copy gets the original's permissions so that it can run.
    damaged[damaged.size() - 12] = static_cast<char>(damaged[damaged.size() - 12] ^ 0xFF);
    const QString broken = temp.write("broken.exe", damaged);
    QFile::setPermissions(broken, QFile::permissions(path));
    QProcess failing;
    failing.start(broken, {"--text"});
    ASSERT_TRUE(failing.waitForFinished(30000));
    EXPECT_EQ(failing.exitCode(), 1);
}

TEST_F(ViewerTest, OpeningAnExecutableShowsItsDocumentOrElseItsBytes) {
    start();
    type("Dans le programme");
    prompter().then(Answer::file_(temp.path("doc.exe"), kExeFilterIndex));
    run([&] { f().saveasClick(); });
    open(temp.path("doc.exe"));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(editor().text(), QString("Dans le programme"));

    // The explicit length keeps the embedded zero byte, so the file holds ten bytes. With no
    // document inside, its bytes are shown as text.
    open(temp.write("prog.exe", QByteArray("MZ\x90\0binaire", 10)));
    ASSERT_EQ(pages(), 3);
    EXPECT_TRUE(editor().text().startsWith("MZ"));
}

} // namespace
} // namespace nib::test
