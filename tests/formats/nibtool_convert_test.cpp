// nibtool convert, run as a real process on real files: every form to every other.
#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace nib::test {
namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess p;
    // No terminal, as in CI: a password question must fail, not wait.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(program, args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

ToolRun convert(const QStringList& args) {
    return runTool(QStringLiteral(NIBTOOL_PATH), QStringList{"convert"} + args);
}

const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 "
                        "Un {\\b document} converti caf\\'e9\\par Seconde ligne\\par}";

TEST(NibtoolConvert, EveryFormRoundTripsTheText) {
    TempDir dir;
    dir.write("pw", "s\xC3\xA9same\n");
    const QString pw = dir.path("pw");
    dir.write("doc.rtf", kRtf);

    // .rtf -> .rtc -> .nib -> .exe -> .rtf -> .txt, each step reading the previous output.
    const QStringList chain{"doc.rtf", "doc.rtc", "doc.nib", "doc.exe", "back.rtf", "back.txt"};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        const ToolRun r =
            convert({dir.path(chain[i]), dir.path(chain[i + 1]), "--password-file", pw});
        ASSERT_EQ(r.exitCode, 0) << chain[i + 1].toStdString() << ": " << r.err.toStdString();
    }
    // RTF travels unchanged between the rich forms.
    EXPECT_EQ(InflateStream(dir.read("doc.rtc")), kRtf);
    EXPECT_EQ(dir.read("doc.rtc").left(2), QByteArray("\x78\xDA"));
    EXPECT_EQ(dir.read("back.rtf"), kRtf);
    EXPECT_EQ(dir.read("doc.nib").left(2), QByteArray("&*")); // enciphered
    EXPECT_FALSE(dir.read("doc.nib").contains("document"));
    const QByteArray exe = dir.read("doc.exe");
    const auto carried = compressedDocumentOf(exe);
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(InflateStream(*carried), kRtf);
    EXPECT_TRUE(exe.startsWith(viewerStub()));
    EXPECT_TRUE(QFileInfo(dir.path("doc.exe")).isExecutable());
    EXPECT_TRUE(QString::fromUtf8(dir.read("back.txt"))
                    .startsWith(QString::fromUtf8("Un document converti café\nSeconde ligne")))
        << dir.read("back.txt").constData();

    // The exported program shows the same text by itself.
    const ToolRun shown = runTool(dir.path("doc.exe"), {"--text"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(QString::fromUtf8("Un document converti café")));

    // Plain text in, rich forms out: the text becomes RTF.
    dir.write("plain.txt", "ligne une\r\nligne deux");
    ASSERT_EQ(convert({dir.path("plain.txt"), dir.path("plain.rtc")}).exitCode, 0);
    const QByteArray rtf = InflateStream(dir.read("plain.rtc"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("ligne deux"));
}

TEST(NibtoolConvert, FailuresWriteNothing) {
    TempDir dir;
    dir.write("pw", "juste");
    dir.write("faux", "faux");
    dir.write("doc.rtf", kRtf);
    ASSERT_EQ(convert({dir.path("doc.rtf"), dir.path("doc.nib"), "--password-file", dir.path("pw")})
                  .exitCode,
              0);
    const QByteArray compressed = DeflateStream(kRtf);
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
        {{dir.path("notexe.exe"), dir.path("o4.txt")}, "carries no document"},
        {{dir.path("absent.rtf"), dir.path("o5.txt")}, "absent.rtf"},
        {{dir.path("doc.rtf"), dir.path("o6.nib")}, "password"},
        {{dir.path("doc.rtf")}, "usage"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const ToolRun r = convert(c.args);
        EXPECT_NE(r.exitCode, 0) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.path(QString("o%1.txt").arg(++n))));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("o6.nib")));
}

} // namespace
} // namespace nib::test
