// Opening documents: the dialog, the recent-files submenu, dropped files, the ".rtc" form.
#include "tests/workspace/DocumentsTest.h"

#include "formats/DocumentForm.h"
#include "formats/ZlibStreams.h"
#include "workspace/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>

namespace nib::test {
namespace {

using OpenTest = DocumentsTest;

TEST_F(OpenTest, OpensThroughTheDialogAndActivatesAnOpenDocument) {
    startEmpty();
    // The \r\n reads back as a single \n, so the editor holds 7 + 1 + 7 = 15 characters on 2
    // lines, as the status panels show below.
    const QString a = temp.write("a.txt", "premier\r\nfichier");
    const QString b = temp.write("b.txt", "second");
    open(a);
    ASSERT_EQ(pages(), 1);
    // The open dialog is given the open filter and starts on filter index 1.
    EXPECT_EQ(prompter().asked.back().text, kOpenFilter);
    EXPECT_EQ(prompter().asked.back().filterIndex, 1);
    EXPECT_EQ(caption(0), QString("a.txt"));
    EXPECT_EQ(activeHint(), a);
    EXPECT_EQ(editor().text(), QString("premier\nfichier"));
    EXPECT_FALSE(editor().modified());
    EXPECT_FALSE(editor().document()->isUndoAvailable()); // reading is no edit to undo
    // Panel 0 shows the caret's line and panel 2 shows the character and line counts.
    EXPECT_EQ(f().sbarPanels[0]->text(), QString("L: 1"));
    EXPECT_EQ(f().sbarPanels[2]->text(), QString("Car.: 15 / Li.: 2"));
    EXPECT_TRUE(f().Enregistrer1->isEnabled());

    open(b);
    // This snapshot is taken after a and then b were opened, so b comes first.
    const QStringList recent = f().recentFiles();
    // The same file, named another way, only activates its page.
    open(temp.path("sub/../a.txt"));
    QDir(temp.path()).mkdir("sub");
    open(temp.path("sub/../a.txt"));
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(f().PageControl1->currentIndex(), 0);
    EXPECT_EQ(f().recentFiles(), recent);
    EXPECT_EQ(recent, (QStringList{b, a}));
}

// On a case-sensitive file system both files exist: two pages open, and the later one is active.
TEST_F(OpenTest, NamesDifferingInCaseAreDifferentFiles) {
    startEmpty();
    const QString lower = temp.write("note.txt", "minuscules");
    const QString upper = temp.write("NOTE.txt", "majuscules");
    open(lower);
    open(upper);
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(editor().text(), QString("majuscules"));
}

TEST_F(OpenTest, AMissingFileEntersTheRecentListAndOpensNothing) {
    startEmpty();
    const QString missing = temp.path("parti.txt");
    // A missing file still enters the recent list, but no page opens and no message is shown.
    open(missing);
    EXPECT_EQ(pages(), 0);
    EXPECT_EQ(f().recentFiles(), QStringList{missing});
    EXPECT_TRUE(prompter().messages().isEmpty());
    // An empty name handed over is dropped.
    f().OpenByExtension(QString(), QString());
    f().filesDropped({QString()});
    EXPECT_EQ(f().recentFiles(), QStringList{missing});
}

TEST(RecentFiles, ListRules) {
    QStringList list;
    // Adding f1 through f15 keeps 14 entries with the newest first, so f1 falls off and f2 is
    // last.
    for (int i = 1; i <= 15; ++i)
        list = AddRecentFile(list, QString("/d/f%1.txt").arg(i));
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list.first(), QString("/d/f15.txt"));
    EXPECT_EQ(list.last(), QString("/d/f2.txt"));

    // Adding an entry that is already listed moves it to the front without growing the list: f14
    // goes ahead of f15, and f13 follows.
    const QStringList moved = AddRecentFile(list, "/d/f14.txt");
    EXPECT_EQ(moved.mid(0, 3), (QStringList{"/d/f14.txt", "/d/f15.txt", "/d/f13.txt"}));
    EXPECT_EQ(moved.size(), 14);

    QStringList handEdited;
    for (int i = 0; i < 20; ++i)
        handEdited << QString("/e/%1").arg(i);
    // A list of 20 entries, longer than the limit, is cut to 14 when a path is added.
    EXPECT_EQ(AddRecentFile(handEdited, "/new").size(), 14);
}

TEST_F(OpenTest, RecentItemsOpenAndEscapeAmpersands) {
    startEmpty();
    const QString path = temp.write("R&D.txt", "recherche");
    f().setRecentFiles({path, temp.path("autre.txt")});
    QAction* item = f().Rouvrir1->actions().first();
    // The item text doubles each "&" so the menu shows it literally rather than as a shortcut
    // marker.
    EXPECT_EQ(item->text(), QString(path).replace("&", "&&"));
    item->trigger();
    processEvents();
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(caption(0), QString("R&D.txt"));
    // Opening through the item brings the path back to the head of the recent list.
    EXPECT_EQ(f().recentFiles().first(), path);
}

TEST_F(OpenTest, OnlyTheFirstDroppedFileOpens) {
    startEmpty();
    const QStringList dropped{temp.write("1.txt", "un"), temp.write("2.txt", "deux"),
                              temp.write("3.txt", "trois")};
    // Three paths are dropped, but only the first one, "1.txt", opens.
    f().filesDropped(dropped);
    ASSERT_EQ(pages(), 1);
    EXPECT_EQ(editor().text(), QString("un"));
}

TEST_F(OpenTest, CompressedFilesWithTrailingBytesOrPlainContent) {
    startEmpty();
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Bonjour compress\\'e9\\par}";
    // A deflated RTF followed by stray bytes still opens. Deflated plain text opens as text, and
    // an empty file opens as an empty page; none of them shows a message.
    open(temp.write("trail.rtc", DeflateStream(rtf) + "etc."));
    ASSERT_EQ(pages(), 1);
    EXPECT_TRUE(editor().text().contains("Bonjour"));
    open(temp.write("plain.rtc", DeflateStream("juste du texte\nsur deux lignes")));
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(editor().text(), QString("juste du texte\nsur deux lignes"));
    open(temp.write("empty.rtc", QByteArray()));
    ASSERT_EQ(pages(), 3);
    EXPECT_EQ(editor().textLength(), 0);
    EXPECT_TRUE(prompter().messages().isEmpty());
}

TEST_F(OpenTest, ADamagedCompressedFileShowsErrorAndLeavesNoPage) {
    startEmpty();
    const QByteArray compressed = DeflateStream("{\\rtf1 Bonjour\\par}");
    // Cutting the last byte leaves the deflate stream incomplete.
    const QString path = temp.write("cut.rtc", compressed.left(compressed.size() - 1));
    prompter().then(ok());
    open(path);
    // The error box just says "error"; no page opens, but the file still heads the recent list.
    EXPECT_EQ(prompter().messages(), QStringList{"error"});
    EXPECT_EQ(pages(), 0);
    EXPECT_TRUE(f().Panel1->isVisible());
    EXPECT_EQ(f().recentFiles().first(), path);
}

TEST_F(OpenTest, PlainTextGetsThePreferenceFontRichTextKeepsItsOwn) {
    startEmpty();
    // The preference font is applied to the .txt file only; the .rtf file with the same bytes
    // keeps a different default family.
    f().editorDefaults.font = QFont("DejaVu Sans", 13);
    open(temp.write("plain.txt", "texte simple"));
    EXPECT_EQ(editor().document()->defaultFont().family(), QString("DejaVu Sans"));
    open(temp.write("plain.rtf", "texte simple"));
    EXPECT_NE(editor().document()->defaultFont().family(), QString("DejaVu Sans"));
}

TEST_F(OpenTest, InsertingAFileMarksTheDocumentModified) {
    start();
    type("AB");
    // The caret sits between A and B, so the inserted text lands there and gives "AmilieuB".
    editor().setSelStart(1);
    prompter().then(Answer::file_(temp.write("in.txt", "milieu")));
    run([&] { f().Insrerfichier1Click(); });
    EXPECT_EQ(editor().text(), QString("AmilieuB"));
    EXPECT_TRUE(editor().modified());
    // The untitled caption gains "*" once the file has been inserted.
    EXPECT_EQ(activeCaption(), QString("sans titre1*"));
}

} // namespace
} // namespace nib::test
