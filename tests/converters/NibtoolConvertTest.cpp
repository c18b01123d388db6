// nibtool convert through the registered converters, run as a real process: foreign forms
// both ways, refusals instead of plain text under a foreign name, and batches converted on
// every core. Where independent programs are installed, they read what was written.
#include "container/MemoryStream.h"
#include "container/TZnStreams.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace nib::test {
namespace {

// Each call runs the tool at NIBTOOL_PATH with "convert" put before the given arguments, so every
// test drives a separate process and judges it only by the exit code, standard output and standard
// error held in the returned ToolRun.
ToolRun nibtool(const QStringList& args) {
    return runTool(QStringLiteral(NIBTOOL_PATH), QStringList{"convert"} + args);
}

// The bold group makes "paragraphe" its own run, and \'e9 is a hex-escaped byte read under the
// declared code page 1252; Words expects it as "café", so a converter that drops or misreads the
// escape fails the word check.
const QByteArray Rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 "
                       "Premier {\\b paragraphe} caf\\'e9\\par Second paragraphe\\par}";
// "paragraphe" is listed twice, so both occurrences must survive, the second one after "Second".
const QStringList Words = {"Premier", "paragraphe", "café", "Second", "paragraphe"};

// The words appear in this order, whatever lies between them.
bool wordsInOrder(const QString& text, const QStringList& words = Words) {
    // Each search starts just past the previous match, so a repeated word must occur again further
    // on: in "Premier paragraphe café Second paragraphe" the second "paragraphe" is only found
    // after "Second". An empty word list gives true.
    qsizetype at = 0;
    for (const QString& w : words) {
        at = text.indexOf(w, at);
        if (at < 0) return false;
        at += w.size();
    }
    return true;
}

// Each foreign form makes a round trip: RTF is exported to it, then that file is imported back to
// plain text, and the words must still be there in order. The ASSERTs inside the loop end the
// whole test at the first form that fails.
TEST(NibtoolConvertersTest, ForeignFormsGoThroughTheConvertersBothWays) {
    TempDir dir;
    dir.write("doc.rtf", Rtf);
    for (const char* ext : {"html", "md", "odt", "docx"}) {
        SCOPED_TRACE(ext);
        const QString foreign = dir.path(QStringLiteral("doc.") + ext);
        const ToolRun out = nibtool({dir.path("doc.rtf"), foreign});
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        const QString back = dir.path(QStringLiteral("back-") + ext + ".txt");
        const ToolRun in = nibtool({foreign, back});
        ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
        // dir.read takes a name relative to the temporary folder, hence only the file name of the
        // full path is passed.
        EXPECT_TRUE(wordsInOrder(QString::fromUtf8(dir.read(QFileInfo(back).fileName()))));
    }
    // What was written as HTML is HTML, not the document's text or RTF.
    EXPECT_TRUE(dir.read("doc.html").contains("<html"));
    // "PK" opens a zip local header, so the ODT was written as a zip package and not as text.
    EXPECT_TRUE(dir.read("doc.odt").startsWith("PK"));
}

TEST(NibtoolConvertersTest, WhatNoConverterServesIsRefusedAndNothingWritten) {
    TempDir dir;
    dir.write("doc.rtf", Rtf);
    // The zip signature followed by text gives a file that looks like an archive but carries an
    // extension no converter imports; the message must name the file.
    dir.write("paquet.zzz", QByteArray("PK\x03\x04", 4) + "pas un document");
    // An ODT name with only the start of a zip header and text behind it, a package cut short.
    dir.write("abime.odt", QByteArray("PK\x03\x04", 4) + "un paquet coupé");
    // A protected file whose container holds no document stream.
    {
        // The container gets a single stream named "b" and no stream holding a document, so
        // opening vide.nib must fail with "holds no document".
        TZnStreams container;
        MemoryStream other(std::string_view("autre chose"));
        container.AddStream("b", &other);
        MemoryStream file;
        container.SaveToStream(file);
        dir.write("vide.nib", QByteArray(file.view().data(), qsizetype(file.size())));
    }
    // Each case gives the tool's arguments, a phrase standard error must contain, and the output
    // path that must not exist afterwards. In the last case the output folder "absent" does not
    // exist, so the refusal carries the system's "No such file".
    const struct {
        QStringList args;
        QString says;
        QString output;
    } cases[] = {
        {{dir.path("doc.rtf"), dir.path("doc.xyz")}, "no converter exports .xyz", "doc.xyz"},
        {{dir.path("paquet.zzz"), dir.path("p.txt")}, "paquet.zzz", "p.txt"},
        {{dir.path("abime.odt"), dir.path("a.rtf")}, "abime.odt", "a.rtf"},
        {{dir.path("vide.nib"), dir.path("v.rtf")}, "holds no document", "v.rtf"},
        {{dir.path("doc.rtf"), dir.path("absent/d.rtf")}, "No such file", "absent/d.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const ToolRun r = nibtool(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // A refused conversion leaves no output behind, not even an empty or partial file.
        EXPECT_FALSE(QFileInfo::exists(dir.path(c.output)));
    }
}

TEST(NibtoolConvertersTest, ABatchConvertsEveryFileWithOneLinePerFile) {
    TempDir dir;
    QDir().mkpath(dir.path("in"));
    QDir().mkpath(dir.path("out"));
    QStringList inputs;
    for (int i = 0; i < 200; ++i) {
        // Three-digit zero padding gives d000 to d199, so the output checked below is out/d007.md.
        const QString name = QStringLiteral("in/d%1.rtf").arg(i, 3, 10, QLatin1Char('0'));
        dir.write(name, "{\\rtf1\\ansi Document " + QByteArray::number(i) + " converti.\\par}");
        inputs << dir.path(name);
    }
    // A file that does not exist is put at index 100, making 201 inputs; the batch goes on past
    // it, converts the other 200, and the exit code 1 reports the failure.
    inputs.insert(100, dir.path("in/absent.rtf"));
    const ToolRun r = nibtool(QStringList{"--to", "md", "--outdir", dir.path("out")} + inputs);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // One non-empty line per input on standard output, the line for the missing file included.
    ASSERT_EQ(lines.size(), 201) << r.out.left(500).toStdString();
    // In the order of the files given.
    for (int i = 0; i < inputs.size(); ++i) {
        // Index 100 is the inserted missing file; only its line starts with "error: " followed by
        // its path and a colon.
        const bool missing = i == 100;
        EXPECT_TRUE(
            lines[i].startsWith(missing ? "error: " + inputs[i] + ": " : "ok: " + inputs[i]))
            << lines[i].toStdString();
    }
    // The missing input produces no file, so the output folder holds exactly the 200 converted
    // ones.
    EXPECT_EQ(QDir(dir.path("out")).entryList(QDir::Files).size(), 200);
    EXPECT_TRUE(dir.read("out/d007.md").contains("Document 7 converti."));

    // Beside each input when no folder is given; a file converted onto itself is refused.
    const ToolRun beside = nibtool({"--to", "txt", inputs[0], inputs[1]});
    EXPECT_EQ(beside.exitCode, 0) << beside.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path("in/d000.txt")));
    // Converting an .rtf to rtf beside itself would give the input's own path as output, so the
    // tool refuses it with exit code 1 and an error line for that input.
    const ToolRun self = nibtool({"--to", "rtf", inputs[0]});
    EXPECT_EQ(self.exitCode, 1);
    EXPECT_TRUE(self.out.startsWith("error: " + inputs[0]));
}

// Independent programs read what the converters wrote, words in order.
TEST(NibtoolConvertersTest, OtherProgramsReadTheExports) {
    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    const QString suite = QStandardPaths::findExecutable("soffice");
    if (pandoc.isEmpty() && suite.isEmpty()) GTEST_SKIP() << "neither pandoc nor soffice installed";
    TempDir dir;
    dir.write("doc.rtf", Rtf);
    for (const char* ext : {"html", "md", "odt", "docx"}) {
        SCOPED_TRACE(ext);
        const QString file = dir.path(QStringLiteral("doc.") + ext);
        const ToolRun written = nibtool({dir.path("doc.rtf"), file});
        // A failed export is accepted only for docx when soffice is absent; any other failure is
        // reported with the tool's standard error.
        if (written.exitCode != 0) {
            // The Word form needs the office suite.
            EXPECT_TRUE(QString(ext) == "docx" && suite.isEmpty()) << written.err.toStdString();
            continue;
        }
        if (!pandoc.isEmpty()) {
            // pandoc converts the exported file to plain text on its standard output, where the
            // words are checked.
            const ToolRun read = runTool(pandoc, {file, "-t", "plain"});
            EXPECT_TRUE(wordsInOrder(read.out)) << read.out.toStdString();
        }
        // Markdown is left to pandoc and not given to the office suite.
        if (!suite.isEmpty() && QString(ext) != "md") {
            const QString outDir = dir.path(QStringLiteral("suite-") + ext);
            // The -env:UserInstallation option points soffice at a profile inside the temporary
            // folder, so the run neither uses nor locks the user's own profile; the output is
            // UTF-8 text in a folder per form.
            const ToolRun read =
                runTool(suite,
                        {"-env:UserInstallation=file://" + dir.path("profile"), "--headless",
                         "--convert-to", "txt:Text (encoded):UTF8", "--outdir", outDir, file},
                        180000);
            // soffice names its output after the input's base name, so every form yields doc.txt
            // in its own folder.
            const QString text = QString::fromUtf8(
                dir.read(QStringLiteral("suite-") + ext + QStringLiteral("/doc.txt")));
            EXPECT_TRUE(wordsInOrder(text)) << read.err.toStdString() << text.toStdString();
        }
    }
}

// Files the office suite wrote come in with their words.
TEST(NibtoolConvertersTest, TheSuitesFilesComeInWithTheirWords) {
    const QString suite = QStandardPaths::findExecutable("soffice");
    if (suite.isEmpty()) GTEST_SKIP() << "soffice not installed";
    TempDir dir;
    dir.write("doc.rtf", Rtf);
    // Each target is "extension:filter" as soffice's --convert-to takes it; the extension before
    // the first colon is also the name of the file it writes.
    for (const char* target : {"docx:MS Word 2007 XML", "odt:writer8", "html:HTML (StarWriter)"}) {
        SCOPED_TRACE(target);
        const ToolRun made =
            runTool(suite,
                    {"-env:UserInstallation=file://" + dir.path("profile"), "--headless",
                     "--convert-to", target, "--outdir", dir.path("suite"), dir.path("doc.rtf")},
                    180000);
        const QString ext = QString(target).section(':', 0, 0);
        const QString file = dir.path("suite/doc." + ext);
        // A missing file means soffice failed; its standard error is shown and the test stops
        // there.
        ASSERT_TRUE(QFileInfo::exists(file)) << made.err.toStdString();
        const ToolRun in = nibtool({file, dir.path("from-" + ext + ".txt")});
        ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
        EXPECT_TRUE(wordsInOrder(QString::fromUtf8(dir.read("from-" + ext + ".txt"))));
    }
}

} // namespace
} // namespace nib::test
