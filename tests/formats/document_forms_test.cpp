// Which form a file is read and written in, and how plain text is decoded.
#include "formats/DocumentFiles.h"
#include "formats/DocumentForm.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace nib::test {
namespace {

// The extension is matched without regard to case, so ".Rtf", ".TXT" and ".Txt" all resolve.
// Anything unrecognised falls back to plain text, and that includes the empty extension and
// ".exe": naming a file ".exe" does not produce the executable form.
TEST(DocumentForms, ByExtensionWhenSavingUnderTheDocumentsOwnName) {
    const struct {
        const char* extension;
        DocumentForm form;
    } cases[] = {
        {".rtf", DocumentForm::Rtf},       {".Rtf", DocumentForm::Rtf},
        {".RTC", DocumentForm::Rtc},       {".nib", DocumentForm::Nib},
        {".txt", DocumentForm::PlainText}, {".TXT", DocumentForm::PlainText},
        {".Txt", DocumentForm::PlainText}, {"", DocumentForm::PlainText},
        {".exe", DocumentForm::PlainText}, {".doc", DocumentForm::PlainText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saveFormOfExtension(QString::fromLatin1(c.extension)), c.form) << c.extension;
}

// The filter index selects the form whatever extension was typed. Indexes 0, 6 and 7 fall outside
// the listed filters and give plain text, so the loop covers both ends of the range.
TEST(DocumentForms, ByFilterWhateverTheNameTyped) {
    const DocumentForm expected[] = {DocumentForm::PlainText, DocumentForm::PlainText,
                                     DocumentForm::Rtf,       DocumentForm::Nib,
                                     DocumentForm::Exe,       DocumentForm::Rtc,
                                     DocumentForm::PlainText, DocumentForm::PlainText};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(saveFormOfFilter(index), expected[index]) << index;
    // kSaveFilter alternates a description with its pattern, so twelve pieces make six filters.
    // Filters are counted from one, which puts filter n's description at piece 2*(n-1).
    EXPECT_EQ(kSaveFilter.split('|').size(), 12);
    EXPECT_EQ(kSaveFilter.split('|')[2 * (kExeFilterIndex - 1)], QString("Exécutable (*.exe)"));
}

// filterOfExtension returns the one-based filter to preselect in the dialog, or 0 to preselect
// none. The executable and an empty extension both give 0.
TEST(DocumentForms, PreselectedFilterAndReadingForm) {
    EXPECT_EQ(filterOfExtension(".txt"), 1);
    EXPECT_EQ(filterOfExtension(".RTF"), 2);
    EXPECT_EQ(filterOfExtension(".nib"), 3);
    EXPECT_EQ(filterOfExtension(".rtc"), 5);
    EXPECT_EQ(filterOfExtension(".exe"), 0); // the executable is never preselected
    EXPECT_EQ(filterOfExtension(""), 0);
    EXPECT_EQ(readFormOfExtension(".NIB"), DocumentForm::Nib);
    EXPECT_EQ(readFormOfExtension(".rtc"), DocumentForm::Rtc);
    EXPECT_EQ(readFormOfExtension(".txt"), DocumentForm::Rtf); // the editor takes non-RTF as text
}

// A recognised filter changes the extension when the typed one belongs to another known form:
// "x.nib" under filter 1 becomes "x.txt". It adds the filter's extension when there is none, or
// when the name ends in a bare dot. An unknown extension such as ".md" is kept while the chosen
// form is still written. A dot in the folder name "/d.v2" is not taken for an extension.
TEST(DocumentForms, SaveAsNameFollowsTheChosenType) {
    const struct {
        const char* typed;
        int filter;
        const char* path;
        DocumentForm form;
    } cases[] = {
        {"/d/doc1", kExeFilterIndex, "/d/doc1.exe", DocumentForm::Exe},
        {"/d/doc1.rtf", kExeFilterIndex, "/d/doc1.exe", DocumentForm::Exe},
        {"/d/x.nib", 1, "/d/x.txt", DocumentForm::PlainText},
        {"/d/x", 3, "/d/x.nib", DocumentForm::Nib},
        {"/d/x.", 5, "/d/x.rtc", DocumentForm::Rtc},
        {"/d/X.RTF", 2, "/d/X.RTF", DocumentForm::Rtf},
        {"/d/notes.md", 2, "/d/notes.md", DocumentForm::Rtf},
        {"/d/notes.md", 1, "/d/notes.md", DocumentForm::PlainText},
        {"/d.v2/notes", 2, "/d.v2/notes.rtf", DocumentForm::Rtf},
        // "Autre" and an unrecognised type keep the name and write its extension's form.
        {"/d/x.nib", kOtherFilterIndex, "/d/x.nib", DocumentForm::Nib},
        {"/d/x.nib", 0, "/d/x.nib", DocumentForm::Nib},
        {"/d/x.log", kOtherFilterIndex, "/d/x.log", DocumentForm::PlainText},
        {"/d/x", 0, "/d/x", DocumentForm::PlainText},
    };
    for (const auto& c : cases) {
        const SaveTarget t = saveTargetOf(QString::fromUtf8(c.typed), c.filter);
        EXPECT_EQ(t.path, QString::fromUtf8(c.path)) << c.typed << " " << c.filter;
        EXPECT_EQ(t.form, c.form) << c.typed << " " << c.filter;
    }
}

// The '~' goes right after the last dot of the file name, so only the final extension is marked. A
// name without an extension gets ".~", and dots in the folder part are ignored.
TEST(Backups, TildeAfterTheDotOfTheExtension) {
    const struct {
        const char* path;
        const char* backup;
    } cases[] = {
        {"/d/x.txt", "/d/x.~txt"},
        {"/d/x.RTF", "/d/x.~RTF"},
        {"/d/archive.tar.gz", "/d/archive.tar.~gz"},
        {"/d/notes", "/d/notes.~"},
        {"/d.v1/notes", "/d.v1/notes.~"},
        {"/d/x.", "/d/x.~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupPathOf(c.path), QString(c.backup)) << c.path;
}

// makeBackup moves the file rather than copying it: the original path is gone afterwards, and its
// content replaces any older backup.
TEST(Backups, ReplaceAnOlderBackupAndIgnoreMissingFiles) {
    TempDir dir;
    const QString path = dir.write("x.txt", "new");
    dir.write("x.~txt", "older");
    makeBackup(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(dir.read("x.~txt"), QByteArray("new"));
    // A missing source file is a no-op: nothing is thrown and no backup is created.
    makeBackup(dir.path("absent.txt")); // nothing to do, no error
    EXPECT_FALSE(QFileInfo::exists(dir.path("absent.~txt")));
}

// writeFileAtomically replaces the whole content, and its optional third argument marks the file
// executable. A failure throws NibError, whose text gives the French action, the path and the
// reason.
TEST(FileWrites, AtomicWriteAndTheMessagesOfFailures) {
    TempDir dir;
    const QString path = dir.write("doc.txt", "old content");
    writeFileAtomically(path, "new content");
    EXPECT_EQ(readWholeFile(path), QByteArray("new content"));

    writeFileAtomically(dir.path("run.exe"), "x", true);
    EXPECT_TRUE(QFileInfo(dir.path("run.exe")).isExecutable());

    const QString nowhere = dir.path("missing/folder/doc.txt");
    // ADD_FAILURE is reached only when no exception is thrown. A write into a missing folder must
    // fail, because the folder is not created.
    try {
        writeFileAtomically(nowhere, "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const NibError& e) {
        EXPECT_EQ(e.text(), "Impossible de créer le fichier " + nowhere +
                                " : fichier ou dossier introuvable");
    }
    try {
        readWholeFile(nowhere);
        ADD_FAILURE() << "read a missing file";
    } catch (const NibError& e) {
        EXPECT_EQ(e.text(), "Impossible d'ouvrir le fichier " + nowhere +
                                " : fichier ou dossier introuvable");
    }
}

} // namespace
} // namespace nib::test
