// nibtool's lzh and nib commands, run as a real process on real files.
#include "tests/container/Bytes.h"

#include "container/TZnStreams.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace nib::test {
namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

class Nibtool : public ::testing::Test {
protected:
    ToolRun run(const QStringList& args) {
        QProcess p;
        // A session of its own has no terminal, as in CI: password questions must not hang.
        p.setChildProcessModifier([] { ::setsid(); });
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(NIBTOOL_PATH), args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        ToolRun r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                  QString::fromUtf8(p.readAllStandardError())};
        // Qt's own start-up notes are not the tool's messages.
        QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return l.startsWith("QStandardPaths"); });
        r.err = lines.join('\n');
        return r;
    }
    QString file(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QByteArray read(const QString& name) {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString path(const QString& name) { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

TEST_F(Nibtool, LzhCompressesAndDecompressesWithTheSizeFraming) {
    const QByteArray text = QByteArray("abcabcabcabc");
    file("in.txt", text);
    ASSERT_EQ(run({"lzh", "compress", path("in.txt"), path("in.lzf")}).exitCode, 0);
    EXPECT_EQ(read("in.lzf"), QByteArray::fromHex("0C0000000004280530713791D021B0"));
    ASSERT_EQ(run({"lzh", "decompress", path("in.lzf"), path("back.txt")}).exitCode, 0);
    EXPECT_EQ(read("back.txt"), text);

    // A file that is no compressed stream fails with one line and writes nothing.
    file("plain.txt", "hello, this is not compressed\n");
    const ToolRun bad = run({"lzh", "decompress", path("plain.txt"), path("out")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.err.count('\n'), 0) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out")));

    EXPECT_NE(run({"lzh", "decompress", path("missing"), path("out")}).exitCode, 0);
}

TEST_F(Nibtool, CreateListExtractWithAPasswordFile) {
    file("pw", "\xC3\xA9t\xC3\xA9\r\n"); // "été" and one line end, dropped
    file("a.rtf", "{\\rtf1 texte}");
    file("b.bin", QByteArray(5000, '\x07'));
    const ToolRun created = run({"nib", "create", path("doc.nib"), "a=" + path("a.rtf"),
                                 "Données=" + path("b.bin"), "--password-file", path("pw")});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    // The editor's container reads it with the Windows-1252 key of the password.
    TZnStreams z;
    z.Key = "\xE9t\xE9";
    z.LoadFromFile(path("doc.nib").toStdString());
    EXPECT_TRUE(z.Encrypted);
    EXPECT_TRUE(z.Compressed);
    ASSERT_EQ(z.Entries().size(), 2u);

    const ToolRun listed = run({"nib", "list", path("doc.nib"), "--password-file", path("pw")});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, "a\t13\nDonnées\t5000\n");

    // A password file without its line end is the same password.
    file("pw2", "\xC3\xA9t\xC3\xA9");
    ASSERT_EQ(run({"nib", "extract", path("doc.nib"), "DONNÉES", path("out.bin"), "--password-file",
                   path("pw2")})
                  .exitCode,
              0);
    EXPECT_EQ(read("out.bin"), QByteArray(5000, '\x07'));

    const ToolRun missing =
        run({"nib", "extract", path("doc.nib"), "zz", path("x"), "--password-file", path("pw")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("no stream named")) << missing.err.toStdString();
}

TEST_F(Nibtool, WrongAndUnusablePasswordsFailWithOneClearLine) {
    file("pw", "right\n");
    file("a.txt", "data");
    ASSERT_EQ(
        run({"nib", "create", path("doc.nib"), "a=" + path("a.txt"), "--password-file", path("pw")})
            .exitCode,
        0);
    struct Case {
        QByteArray password;
        const char* message;
    };
    const Case cases[] = {
        {"wrong\n", "wrong password"},
        {"\n", "password is empty"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "outside Windows-1252"},
    };
    for (const auto& c : cases) {
        file("try", c.password);
        const ToolRun r = run({"nib", "list", path("doc.nib"), "--password-file", path("try")});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }

    // Creating needs a usable password too, and no terminal means no password.
    file("long", QByteArray(256, 'k'));
    EXPECT_TRUE(
        run({"nib", "create", path("x.nib"), "a=" + path("a.txt"), "--password-file", path("long")})
            .err.contains("longer than 255"));
    const ToolRun noTerminal = run({"nib", "create", path("x.nib"), "a=" + path("a.txt")});
    EXPECT_NE(noTerminal.exitCode, 0);
    EXPECT_TRUE(noTerminal.err.contains("--password-file")) << noTerminal.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.nib")));
}

TEST_F(Nibtool, ClearContainersNeedNoPassword) {
    file("a.txt", "x");
    ASSERT_EQ(
        run({"nib", "create", path("c.nib"), "a=" + path("a.txt"), "--no-encrypt", "--no-compress"})
            .exitCode,
        0);
    EXPECT_EQ(read("c.nib"), QByteArray::fromHex("20200102030405060708010000000100610100000078"));
    EXPECT_EQ(run({"nib", "list", path("c.nib")}).out, "a\t1\n");

    // Damaged containers and bad arguments are errors, not crashes.
    file("junk.nib", "&*garbage");
    const ToolRun junk = run({"nib", "list", path("junk.nib")});
    EXPECT_NE(junk.exitCode, 0);
    EXPECT_NE(run({"nib", "create", path("d.nib"), "noequals", "--no-encrypt"}).exitCode, 0);
    EXPECT_NE(run({"nib", "create", path("d.nib"), "a=" + path("a.txt"), "A=" + path("a.txt"),
                   "--no-encrypt"})
                  .exitCode,
              0);
    EXPECT_NE(run({"nib", "list"}).exitCode, 0);
    EXPECT_NE(run({"nib", "list", path("c.nib"), "--bogus"}).exitCode, 0);
}

} // namespace
} // namespace nib::test
