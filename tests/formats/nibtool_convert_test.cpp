// nibtool convert, run as a real process on real files: every form to every other.
#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"
#include "richedit/rtf/Rtf.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace nib::test {
namespace {

// Runs the built nibtool binary at the compile-time NIBTOOL_PATH with "convert" put in front of
// the arguments. The returned ToolRun carries the exit code, standard output and standard error.
ToolRun convert(const QStringList& args) {
    return runTool(QStringLiteral(NIBTOOL_PATH), QStringList{"convert"} + args);
}

// A bold group, a font table and an accented letter written as a code-page escape, so the round
// trip checks that markup and non-ASCII text both survive every form.
const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 "
                        "Un {\\b document} converti caf\\'e9\\par Seconde ligne\\par}";

TEST(NibtoolConvert, EveryFormRoundTripsTheText) {
    TempDir dir;
    dir.write("pw", "s\xC3\xA9same\n");
    const QString pw = dir.path("pw");
    dir.write("doc.rtf", kRtf);

    // .rtf -> .rtc -> .nib -> .exe -> .rtf -> .txt, each step reading the previous output.
    const QStringList chain{"doc.rtf", "doc.rtc", "doc.nib", "doc.exe", "back.rtf", "back.txt"};
    // Each step reads the file the step before it wrote, so a fault in one form also breaks every
    // later step. The password file is passed to every step, including steps whose forms take no
    // password.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        const ToolRun r =
            convert({dir.path(chain[i]), dir.path(chain[i + 1]), "--password-file", pw});
        // Stops at the first failed step, since every later input would then be missing.
        ASSERT_EQ(r.exitCode, 0) << chain[i + 1].toStdString() << ": " << r.err.toStdString();
    }
    // RTF travels unchanged between the rich forms.
    EXPECT_EQ(InflateStream(dir.read("doc.rtc")), kRtf);
    // The .rtc file begins directly with the compressed stream's header, so it is the bare stream
    // with no other wrapper.
    EXPECT_EQ(dir.read("doc.rtc").left(2), QByteArray("\x78\xDA"));
    // After passing through the cipher and the executable, the RTF comes back byte for byte.
    EXPECT_EQ(dir.read("back.rtf"), kRtf);
    EXPECT_EQ(dir.read("doc.nib").left(2), QByteArray("&*")); // enciphered
    // The cipher hides the plain words: a word of the document must not appear in the .nib bytes.
    EXPECT_FALSE(dir.read("doc.nib").contains("document"));
    const QByteArray exe = dir.read("doc.exe");
    // compressedDocumentOf finds the document carried after the viewer stub and gives an empty
    // optional when there is none.
    const auto carried = compressedDocumentOf(exe);
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(InflateStream(*carried), kRtf);
    EXPECT_TRUE(exe.startsWith(viewerStub()));
    EXPECT_TRUE(QFileInfo(dir.path("doc.exe")).isExecutable());
    // The bold markup is dropped, the escape becomes é and each paragraph end a line end. Only a
    // prefix is compared, so whatever follows the second line is not pinned.
    EXPECT_TRUE(QString::fromUtf8(dir.read("back.txt"))
                    .startsWith(QString::fromUtf8("Un document converti café\nSeconde ligne")))
        << dir.read("back.txt").constData();

    // The exported program shows the same text by itself.
    const ToolRun shown = runTool(dir.path("doc.exe"), {"--text"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(QString::fromUtf8("Un document converti café")));

    // Plain text in, rich forms out: the text becomes RTF.
    dir.write("plain.txt", "ligne une\r\nligne deux");
    // Plain text needs no password for the .rtc form, and its CRLF line ends are turned into RTF
    // paragraphs.
    ASSERT_EQ(convert({dir.path("plain.txt"), dir.path("plain.rtc")}).exitCode, 0);
    const QByteArray rtf = InflateStream(dir.read("plain.rtc"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("ligne deux"));
}

// Each failing case must exit non-zero, name its reason on standard error and leave no output file
// behind.
TEST(NibtoolConvert, FailuresWriteNothing) {
    TempDir dir;
    dir.write("pw", "juste");
    dir.write("faux", "faux");
    dir.write("doc.rtf", kRtf);
    // doc.nib is made first with the right password, so the later failures come from reading it.
    ASSERT_EQ(convert({dir.path("doc.rtf"), dir.path("doc.nib"), "--password-file", dir.path("pw")})
                  .exitCode,
              0);
    const QByteArray compressed = DeflateStream(kRtf);
    // Cutting one byte off the compressed stream makes inflation fail; it is reported as "error",
    // the same as other damage.
    dir.write("cut.rtc", compressed.left(compressed.size() - 1));
    dir.write("notexe.exe", "MZ pas de document");

    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{dir.path("doc.nib"), dir.path("o1.txt"), "--password-file", dir.path("faux")},
         "wrong password"},
        {{dir.path("doc.nib"), dir.path("o2.txt")}, "password"}, // no terminal, no file
        {{dir.path("cut.rtc"), dir.path("o3.txt")}, "error"},
        {{dir.path("absent.rtf"), dir.path("o4.txt")}, "Impossible d'ouvrir le fichier"},
        {{dir.path("doc.rtf"), dir.path("o5.nib")}, "password"},
        {{dir.path("doc.rtf")}, "usage"},
    };
    // n counts the cases so that each one checks its own o1.txt to o5.txt. The fifth case writes
    // o5.nib instead, so that name is checked separately after the loop.
    int n = 0;
    for (const auto& c : cases) {
        const ToolRun r = convert(c.args);
        EXPECT_NE(r.exitCode, 0) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.path(QString("o%1.txt").arg(++n))));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("o5.nib")));
    // A program that carries no document is read as the editor reads it: its bytes.
    EXPECT_EQ(convert({dir.path("notexe.exe"), dir.path("prog.txt")}).exitCode, 0);
    EXPECT_TRUE(dir.read("prog.txt").startsWith("MZ pas de document"));
}

// The executable stub alone exceeds 100000 bytes, far past the 64 KB cap set on the child, so any
// new executable must fail to write.
TEST(NibtoolConvert, AnExecutableThatDoesNotFitLeavesTheOldOneWhole) {
    TempDir dir;
    dir.write("a.rtf", kRtf);
    dir.write("b.rtf", "{\\rtf1 autre\\par}");
    ASSERT_EQ(convert({dir.path("a.rtf"), dir.path("doc.exe")}).exitCode, 0);
    const QByteArray before = dir.read("doc.exe");
    ASSERT_GT(before.size(), 100000);

    // A disk that takes no file over 64 KB: the new executable cannot be written.
    QProcess p;
    // This runs in the child between fork and exec. setsid detaches the child from the terminal.
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process. RLIMIT_FSIZE caps every file the child writes at 64 KB.
    p.setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    p.start(QStringLiteral(NIBTOOL_PATH), {"convert", dir.path("b.rtf"), dir.path("doc.exe")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("doc.exe"));
    // The old executable stays byte for byte, so the new one was written to a separate file and
    // never over the target.
    EXPECT_EQ(dir.read("doc.exe"), before);
    // Only a.rtf, b.rtf and doc.exe may remain. QDir::Hidden also counts dot-named temporary
    // files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "a temporary file was left behind";
}

using NibtoolReading = GuiTest;

// A document with what plain-text output must render: a bulleted list and a picture.
QByteArray listAndPictureRtf() {
    // Builds a title, a two-item disc-bulleted list and a paragraph holding a small red image,
    // then writes it all as RTF.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Titre"));
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("point un"));
    c.insertBlock();
    c.insertText(QStringLiteral("point deux"));
    // Passing a fresh QTextBlockFormat gives the new block no list, which ends the list before the
    // image paragraph.
    c.insertBlock(QTextBlockFormat());
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The image is registered under the same name insertImage refers to, so the picture is
    // actually in the document when it is written.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rouge")), red);
    c.insertText(QStringLiteral("Image "));
    c.insertImage(QStringLiteral("rouge"));
    return writeRtf(doc);
}

// The "text" command run on the .rtf file is the reference output. List items come out as a
// bullet, a tab and the text, and the picture leaves no object replacement character.
TEST_F(NibtoolReading, EveryFormGivesTheTextTheEditorAndTheViewerShow) {
    const QString pw = temp.write("pw", "clef");
    temp.write("doc.rtf", listAndPictureRtf());
    for (const char* out : {"doc.rtc", "doc.nib", "doc.exe"})
        ASSERT_EQ(convert({temp.path("doc.rtf"), temp.path(out), "--password-file", pw}).exitCode,
                  0)
            << out;
    const QString tool = QStringLiteral(NIBTOOL_PATH);
    const ToolRun reference = runTool(tool, {"text", temp.path("doc.rtf")});
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
    EXPECT_TRUE(reference.out.contains(QString::fromUtf8("\u2022\tpoint un\n\u2022\tpoint deux")))
        << reference.out.toStdString();
    EXPECT_FALSE(reference.out.contains(QChar::ObjectReplacementCharacter));

    // Every protected or compressed form must print exactly the reference text once it is given
    // the password file.
    for (const char* name : {"doc.rtc", "doc.nib", "doc.exe"}) {
        const ToolRun r = runTool(tool, {"text", "--password-file", pw, temp.path(name)});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, reference.out) << name;
    }
    // The exported program prints exactly what nibtool prints.
    const ToolRun viewer = runTool(temp.path("doc.exe"), {"--text"});
    EXPECT_EQ(viewer.exitCode, 0) << viewer.err.toStdString();
    EXPECT_EQ(viewer.out, reference.out);

    // The other reading commands take a protected document too.
    const ToolRun rtf =
        runTool(tool, {"rtf", "--password-file", pw, temp.path("doc.nib"), temp.path("o.rtf")});
    // The "rtf" command also takes the password file and writes the deciphered document.
    EXPECT_EQ(rtf.exitCode, 0) << rtf.err.toStdString();
    EXPECT_TRUE(temp.read("o.rtf").contains("point deux"));
    const ToolRun wrong = runTool(tool, {"html", "--password-file", temp.write("faux", "faux"),
                                         temp.path("doc.nib"), temp.path("o.html")});
    // With the wrong password, "html" fails and creates no output file.
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains("wrong password")) << wrong.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.path("o.html")));
}

// Skipped when the French hunspell dictionary is missing. The text mixes typographic apostrophes
// and a narrow no-break space before the colon. Only the two misspelt words may be printed, one
// per line in order of appearance: the elided words and the number are not reported.
TEST_F(NibtoolReading, SpellPrintsTheMisspeltWordsInOrder) {
    if (!QFileInfo::exists("/usr/share/hunspell/fr_FR.dic"))
        GTEST_SKIP() << "no French dictionary installed (hunspell-fr)";
    const QByteArray text = "Aujourd\u2019hui l\u2019\u00e9diteur qu\u2019il pr\u00e9f\u00e8re "
                            "enregistre\u202f: une pomne, l\u2019homle et 42 fichiers.\n";
    temp.write("texte.txt", text);
    const QString pw = temp.write("pw", "clef");
    ASSERT_EQ(
        convert({temp.path("texte.txt"), temp.path("texte.nib"), "--password-file", pw}).exitCode,
        0);
    // The plain file read with the default language and the enciphered .nib read with --lang fr
    // must give the same list of words.
    for (const QStringList& args :
         {QStringList{"spell", temp.path("texte.txt")},
          QStringList{"spell", "--password-file", pw, "--lang", "fr", temp.path("texte.nib")}}) {
        const ToolRun r = runTool(QStringLiteral(NIBTOOL_PATH), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8("pomne\nl\u2019homle\n"))
            << args.join(' ').toStdString();
    }
}

} // namespace
} // namespace nib::test
