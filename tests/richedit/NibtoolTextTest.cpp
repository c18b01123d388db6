// nibtool text, rtf and html, run as real processes on real files: what they print and
// write is what the editor reads from the file.
#include "tests/support/TempDir.h"

#include "richedit/rtf/Rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nib::test {
namespace {

// The exit code starts at -1, so a run whose fields were never filled reads as a failure.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Stdin is closed, so a tool that reads input sees end of file instead of waiting. If the process
// does not finish within 30 seconds, that EXPECT fails but the partial result is still returned,
// so the caller's own checks still report.
ToolRun nibtool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(NIBTOOL_PATH), args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A small RTF document with a font table, one list and its override, a bold word holding an
// escaped character, and a list paragraph. Its list text "1." and a tab are written out in the
// file.
const QByteArray kRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list{\\listlevel"
    "\\levelnfc0}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
    "\\f0 Un {\\b caf\\'e9}\\par\\pard\\ls1{\\listtext 1.\\tab}premier\\par}";

// The printed text has a final newline. Each CR LF or lone CR becomes LF, and a non-UTF-8 byte is
// read as Windows-1252 and printed as UTF-8.
TEST(NibtoolText, PrintsTheTextTheEditorShows) {
    TempDir dir;
    // The extension does not decide: RTF content is read as RTF, other bytes as text.
    const ToolRun rtf = nibtool({"text", dir.write("doc.txt", kRtf)});
    EXPECT_EQ(rtf.exitCode, 0) << rtf.err.toStdString();
    EXPECT_EQ(rtf.out, QByteArray("Un caf\xC3\xA9\n1.\tpremier\n"));
    const ToolRun text = nibtool({"text", dir.write("doc.rtf", "ligne\r\ncaf\xE9")});
    EXPECT_EQ(text.out, QByteArray("ligne\ncaf\xC3\xA9\n"));
}

// The RTF written by the tool is read back by the editor's own reader. The list number appears in
// the tool's text output, but not in the plain text of the document read back ("Un
// café\npremier").
TEST(NibtoolText, RtfAndHtmlWriteWhatWasRead) {
    TempDir dir;
    const QString in = dir.write("in.rtf", kRtf);
    ASSERT_EQ(nibtool({"rtf", in, dir.path("out.rtf")}).exitCode, 0);
    QTextDocument back;
    ASSERT_TRUE(readRtf(dir.read("out.rtf"), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Un café\npremier"));

    // The HTML is checked only for a bold weight and an ordered list, not byte by byte.
    ASSERT_EQ(nibtool({"html", in, dir.path("out.html")}).exitCode, 0);
    const QByteArray html = dir.read("out.html");
    EXPECT_TRUE(html.contains("font-weight:700")) << html.toStdString();
    EXPECT_TRUE(html.contains("<ol")) << html.toStdString();
}

TEST(NibtoolText, ErrorsNameTheFileAndTheReason) {
    TempDir dir;
    // qCompress puts a four-byte length before the zlib stream; mid(4) drops it. Cutting the last
    // byte then leaves a stream that cannot be finished.
    const QByteArray compressed = qCompress(kRtf).mid(4); // a zlib stream, as in a .rtc
    const QString cut = dir.write("cut.rtc", compressed.left(compressed.size() - 1));
    // Plain containers (two flag bytes, the signature) with no entry, and with a negative count.
    const QByteArray signature("\x20\x20\x01\x02\x03\x04\x05\x06\x07\x08", 10);
    // Four zero bytes after the signature give a count of zero. In negatif.nib, four 0xFF bytes
    // give the negative count.
    const QString empty = dir.write("vide.nib", signature + QByteArray(4, '\0'));
    const QString negative = dir.write("negatif.nib", signature + QByteArray(4, '\xFF'));
    const QString fifo = dir.path("tube.rtf");
    // A named pipe exists at the path but is not a regular file. The tool must reject it rather
    // than block reading from it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Every case must fail with a non-zero exit and a "nibtool: " prefix on stderr, and its
    // message must contain the given words. The missing-output-folder case expects the output path
    // to be named, so it is not a usage error.
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        {{"text"}, "usage"},
        {{"text", dir.path("missing.rtf")},
         dir.path("missing.rtf") + " : fichier ou dossier introuvable"},
        {{"rtf", dir.write("in.rtf", kRtf), dir.path("missing/out.rtf")}, "missing/out.rtf"},
        {{"html", dir.path("in.rtf")}, "usage"},
        {{"text", cut}, "cut.rtc': the compressed document is damaged"},
        {{"text", empty}, "vide.nib': the protected file holds no document"},
        {{"rtf", negative, dir.path("n.rtf")},
         "negatif.nib': the protected file holds no document"},
        {{"text", fifo}, "pas un fichier ordinaire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = nibtool(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("nibtool: ")) << r.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.says)) << r.err.toStdString();
    }
    // The failed rtf run on negatif.nib must not leave a partial n.rtf behind.
    EXPECT_FALSE(QFileInfo::exists(dir.path("n.rtf")));
}

} // namespace
} // namespace nib::test
