// nibtool text, rtf and html, run as real processes on real files: what they print and
// write is what the editor reads from the file.
#include "tests/support/TempDir.h"

#include "richedit/rtf/Rtf.h"

#include <QProcess>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace nib::test {
namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun nibtool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(NIBTOOL_PATH), args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

const QByteArray kRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list{\\listlevel"
    "\\levelnfc0}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
    "\\f0 Un {\\b caf\\'e9}\\par\\pard\\ls1{\\listtext 1.\\tab}premier\\par}";

TEST(NibtoolText, PrintsTheTextTheEditorShows) {
    TempDir dir;
    // The extension does not decide: RTF content is read as RTF, other bytes as text.
    const ToolRun rtf = nibtool({"text", dir.write("doc.txt", kRtf)});
    EXPECT_EQ(rtf.exitCode, 0) << rtf.err.toStdString();
    EXPECT_EQ(rtf.out, QByteArray("Un caf\xC3\xA9\n1.\tpremier\n"));
    const ToolRun text = nibtool({"text", dir.write("doc.rtf", "ligne\r\ncaf\xE9")});
    EXPECT_EQ(text.out, QByteArray("ligne\ncaf\xC3\xA9\n"));
}

TEST(NibtoolText, RtfAndHtmlWriteWhatWasRead) {
    TempDir dir;
    const QString in = dir.write("in.rtf", kRtf);
    ASSERT_EQ(nibtool({"rtf", in, dir.path("out.rtf")}).exitCode, 0);
    QTextDocument back;
    ASSERT_TRUE(readRtf(dir.read("out.rtf"), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Un café\npremier"));

    ASSERT_EQ(nibtool({"html", in, dir.path("out.html")}).exitCode, 0);
    const QByteArray html = dir.read("out.html");
    EXPECT_TRUE(html.contains("font-weight:700")) << html.toStdString();
    EXPECT_TRUE(html.contains("<ol")) << html.toStdString();
}

TEST(NibtoolText, ErrorsAreReportedAndFail) {
    TempDir dir;
    const struct {
        QStringList args;
    } cases[] = {
        {{"text"}},
        {{"text", dir.path("missing.rtf")}},
        {{"rtf", dir.write("in.rtf", kRtf), dir.path("missing/out.rtf")}},
        {{"html", dir.path("in.rtf")}},
    };
    for (const auto& c : cases) {
        const ToolRun r = nibtool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("nibtool: ")) << r.err.toStdString();
    }
}

} // namespace
} // namespace nib::test
