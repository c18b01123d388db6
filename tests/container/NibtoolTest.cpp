// nibtool's lzh and nib commands, run as a real process on real files.
#include "tests/container/Bytes.h"

#include "container/TZnStreams.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nib::test {
namespace {

// Exit code and the decoded standard output and error of one nibtool run.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Each test gets a fresh QTemporaryDir, removed with the fixture, so file names can repeat across
// tests.
class Nibtool : public ::testing::Test {
protected:
    // fileSizeLimit makes writes past it fail as on a full disk, for root too.
    ToolRun run(const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
        QProcess p;
        // A session of its own has no terminal, as in CI: password questions must not hang.
        p.setChildProcessModifier([fileSizeLimit] {
            ::setsid();
            // Without a limit the child only leaves the session; the signal and limit steps are
            // skipped.
            if (fileSizeLimit == RLIM_INFINITY) return;
            ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing the tool
            // Soft and hard limits are both set to the same byte count, so the tool cannot raise
            // its own limit.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(NIBTOOL_PATH), args);
        // Closing stdin at once means a tool that reads it sees end of input rather than waiting.
        p.closeWriteChannel();
        // Waits at most 30 seconds; a timeout fails the test, but the run still returns what was
        // read.
        EXPECT_TRUE(p.waitForFinished(30000));
        ToolRun r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                  QString::fromUtf8(p.readAllStandardError())};
        // Qt's own start-up notes are not the tool's messages.
        QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        // Lines starting with QStandardPaths are dropped, so tests can require the tool's error to
        // be one line.
        lines.removeIf([](const QString& l) { return l.startsWith("QStandardPaths"); });
        r.err = lines.join('\n');
        return r;
    }
    // Write errors are not checked; the full path is returned for use as a tool argument.
    QString file(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // A missing or unreadable file reads as an empty QByteArray, which never equals the contents
    // the tests expect.
    QByteArray read(const QString& name) {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString path(const QString& name) { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// exitCode stays -1 when the pseudo-terminal cannot be made or the tool does not exit normally.
struct TerminalRun {
    int exitCode = -1;
    std::string screen; // everything the tool wrote to the terminal
};

// Runs nibtool on a pseudo-terminal and types the next answer after each password prompt.
TerminalRun runOnTerminal(const std::vector<std::string>& args,
                          const std::vector<std::string>& answers) {
    // argv points into the strings of all, so all must live until execv.
    std::vector<std::string> all = {NIBTOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    TerminalRun r;
    int master = -1;
    // forkpty gives the child the terminal's slave side as its standard streams and the parent the
    // master side.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return r;
    }
    // In the child, exit code 127 marks an execv that failed.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t answered = 0;
    // Search start for the next prompt, past the ": " of the last answered one, so one prompt is
    // never answered twice.
    std::size_t promptFrom = 0;
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "nibtool did not finish; screen so far: " << r.screen;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{master, POLLIN, 0};
        // The 100 ms poll lets the deadline be checked even when the tool writes nothing.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break; // the tool closed the terminal
        r.screen.append(buffer, static_cast<std::size_t>(n));
        // A prompt ends with ": " once echo is off; only then is the answer typed.
        const auto prompt = r.screen.find("Password", promptFrom);
        // Answers are typed only while some remain; further prompts get no answer and run until
        // the tool exits or the deadline passes.
        if (answered < answers.size() && prompt != std::string::npos &&
            r.screen.find(": ", prompt) != std::string::npos) {
            const std::string line = answers[answered++] + "\n";
            EXPECT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            promptFrom = r.screen.find(": ", prompt) + 2;
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    // A tool killed by a signal, including the SIGKILL at the deadline, gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs create, list and a create with mismatched answers, each on its own terminal.
TEST_F(Nibtool, PasswordsTypedOnTheTerminalAreNotEchoed) {
    file("a.txt", "data");
    // Creating asks twice; the typed "été" becomes the Windows-1252 key.
    const TerminalRun created = runOnTerminal(
        {"nib", "create", path("t.nib").toStdString(), "a=" + path("a.txt").toStdString()},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"});
    EXPECT_EQ(created.exitCode, 0) << created.screen;
    EXPECT_NE(created.screen.find("Password again: "), std::string::npos) << created.screen;
    // The typed password must never appear on the screen, so the terminal's echo was off.
    EXPECT_EQ(created.screen.find("t\xC3\xA9"), std::string::npos) << created.screen;
    TZnStreams z;
    // The container is opened with the Windows-1252 bytes of the password, E9 74 E9, not the UTF-8
    // bytes typed.
    z.Key = "\xE9t\xE9";
    z.LoadFromFile(path("t.nib").toStdString());
    EXPECT_TRUE(z.Encrypted);
    EXPECT_EQ(z.Entries().size(), 1u);

    const TerminalRun listed =
        runOnTerminal({"nib", "list", path("t.nib").toStdString()}, {"\xC3\xA9t\xC3\xA9"});
    EXPECT_EQ(listed.exitCode, 0) << listed.screen;
    // Listing gives each stream's name, a tab, and its size, here 4 bytes.
    EXPECT_NE(listed.screen.find("a\t4"), std::string::npos) << listed.screen;
    EXPECT_EQ(listed.screen.find("t\xC3\xA9"), std::string::npos) << listed.screen;

    const TerminalRun differ = runOnTerminal(
        {"nib", "create", path("u.nib").toStdString(), "a=" + path("a.txt").toStdString()},
        {"one", "two"});
    EXPECT_NE(differ.exitCode, 0);
    EXPECT_NE(differ.screen.find("the two passwords differ"), std::string::npos) << differ.screen;
    // Mismatched passwords leave no container behind.
    EXPECT_FALSE(QFile::exists(path("u.nib")));
}

TEST_F(Nibtool, WithoutACommandItPrintsTheCommandsAndFails) {
    const ToolRun r = run({});
    EXPECT_NE(r.exitCode, 0);
    for (const char* command : {"nibtool lzh compress", "nibtool nib list", "nibtool nib create"})
        EXPECT_TRUE(r.err.contains(command)) << r.err.toStdString();
    const ToolRun unknown = run({"nosuchcommand"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.err.contains("unknown command")) << unknown.err.toStdString();
    // An unknown command gives a single line rather than the full usage text.
    EXPECT_EQ(unknown.err.count('\n'), 0) << unknown.err.toStdString();
}

TEST_F(Nibtool, LzhCompressesAndDecompressesWithTheSizeFraming) {
    const QByteArray text = QByteArray("abcabcabcabc");
    file("in.txt", text);
    ASSERT_EQ(run({"lzh", "compress", path("in.txt"), path("in.lzf")}).exitCode, 0);
    // The same bytes the codec test expects for "abcabcabcabc": a 4-byte size then the stream.
    EXPECT_EQ(read("in.lzf"), QByteArray::fromHex("0C0000000004280530713791D021B0"));
    ASSERT_EQ(run({"lzh", "decompress", path("in.lzf"), path("back.txt")}).exitCode, 0);
    EXPECT_EQ(read("back.txt"), text);

    // A file that is no compressed stream fails with one line and writes nothing.
    file("plain.txt", "hello, this is not compressed\n");
    const ToolRun bad = run({"lzh", "decompress", path("plain.txt"), path("out")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.err.count('\n'), 0) << bad.err.toStdString();
    // A failed decompress creates no output file.
    EXPECT_FALSE(QFile::exists(path("out")));

    EXPECT_NE(run({"lzh", "decompress", path("missing"), path("out")}).exitCode, 0);
}

// Every output is written whole or not at all: when the disk fills up (here a file size
// limit) the tool fails with one line, the file it was to replace is left as it was, and no
// temporary file stays behind.
TEST_F(Nibtool, OutputsThatDoNotFitLeaveTheOldFileWhole) {
    // Same linear congruential generator as the codec test, giving 300000 incompressible bytes.
    QByteArray noise(300000, '\0');
    std::uint32_t x = 1;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 23);
    }
    file("noise.bin", noise);
    file("pw", "secret");
    ASSERT_EQ(run({"lzh", "compress", path("noise.bin"), path("noise.lzf")}).exitCode, 0);
    // Without compression, doc.nib holds all 300000 noise bytes, so extracting it writes that
    // much.
    ASSERT_EQ(run({"nib", "create", path("doc.nib"), "a=" + path("noise.bin"), "--no-compress",
                   "--password-file", path("pw")})
                  .exitCode,
              0);
    // The files present now plus "out": after each failed command the folder must hold exactly
    // these, so a leftover temporary file fails the test.
    QStringList expectedFiles = QDir(dir_.path()).entryList(QDir::Files) << "out";
    expectedFiles.sort();

    const QStringList commands[] = {
        {"lzh", "decompress", path("noise.lzf"), path("out")},
        {"lzh", "compress", path("noise.bin"), path("out")},
        {"nib", "extract", path("doc.nib"), "a", path("out"), "--password-file", path("pw")},
        {"nib", "create", path("out"), "a=" + path("noise.bin"), "--no-compress", "--password-file",
         path("pw")},
        {"nib", "create", path("out"), "a=" + path("noise.bin"), "--no-encrypt"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        file("out", "the old file");
        // The 100000-byte limit is below every output these commands would write, so each write
        // fails partway.
        const ToolRun r = run(command, 100000);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("cannot write")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 0) << r.err.toStdString();
        // The old contents of out must survive the failed replacement.
        EXPECT_EQ(read("out"), "the old file");
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files, QDir::Name), expectedFiles);
    }
}

TEST_F(Nibtool, CreateListExtractWithAPasswordFile) {
    // The CRLF at the end is dropped, so the password is the three characters alone.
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
    // Streams are listed in the order given to create, with their sizes.
    EXPECT_EQ(listed.out, "a\t13\nDonnées\t5000\n");

    // A password file without its line end is the same password.
    file("pw2", "\xC3\xA9t\xC3\xA9");
    // "DONNÉES" finds the stream "Données", so name lookup ignores case, including for É.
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
    // A wrong password, an empty one, and UTF-8 characters that Windows-1252 cannot hold.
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
        // A failure prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
    }

    // Password files that cannot hold a password: each fails at once with one line.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // A folder, an endless device and a file that does not exist, each of which must fail with one
    // line and not hang.
    for (const QString& pw : {path("folder"), QStringLiteral("/dev/zero"), path("absent")}) {
        const ToolRun r = run({"nib", "list", path("doc.nib"), "--password-file", pw});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("password file")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 0) << r.err.toStdString();
    }

    // Creating needs a usable password too, and no terminal means no password.
    file("long", QByteArray(256, 'k'));
    EXPECT_TRUE(
        run({"nib", "create", path("x.nib"), "a=" + path("a.txt"), "--password-file", path("long")})
            .err.contains("longer than 255"));
    // run() leaves the session, so there is no terminal to ask on; the error names --password-file
    // and no container is made.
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
    // After the two leading 20 bytes, this is the same collection the codec test compresses for
    // "a" = 78.
    EXPECT_EQ(read("c.nib"), QByteArray::fromHex("20200102030405060708010000000100610100000078"));
    EXPECT_EQ(run({"nib", "list", path("c.nib")}).out, "a\t1\n");

    // Damaged containers and bad arguments are errors, not crashes.
    file("junk.nib", "&*garbage");
    const ToolRun junk = run({"nib", "list", path("junk.nib")});
    EXPECT_NE(junk.exitCode, 0);
    EXPECT_NE(run({"nib", "create", path("d.nib"), "noequals", "--no-encrypt"}).exitCode, 0);
    // Names differing only in case clash, matching the case-blind lookup in extract.
    EXPECT_NE(run({"nib", "create", path("d.nib"), "a=" + path("a.txt"), "A=" + path("a.txt"),
                   "--no-encrypt"})
                  .exitCode,
              0);
    // Missing container path, then an unknown option, must each fail rather than crash.
    EXPECT_NE(run({"nib", "list"}).exitCode, 0);
    EXPECT_NE(run({"nib", "list", path("c.nib"), "--bogus"}).exitCode, 0);
}

} // namespace
} // namespace nib::test
