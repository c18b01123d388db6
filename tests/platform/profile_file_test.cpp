// The profile format: reading with the Windows rules, writing that keeps the rest of
// the file, and refusals that leave the file as it was.
#include "platform/Errors.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <sys/stat.h>

using namespace nib;

namespace {

// Mixed-case names, blanks around "=", an empty value, a quoted value, a repeated key in another
// case and a value holding its own "=" are each checked below against this text.
const QString kSample = QStringLiteral("; settings\n"
                                       "[User]\n"
                                       "  SBar = 0 \n"
                                       "empty=\n"
                                       "quoted=\"  spaced  \"\n"
                                       "sbar=1\n"
                                       "\n"
                                       "[editor]\n"
                                       "titre=Nib = éditeur\n");

TEST(ProfileText, ReadsWithTheProfileRules) {
    const ProfileText t(kSample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    } cases[] = {
        {"user", "sbar", QStringLiteral("0")}, // any case; first key wins; trimmed
        {"USER", "SBAR", QStringLiteral("0")},
        {"user", "empty", QString()}, // present and empty
        {"user", "quoted", QStringLiteral("  spaced  ")},
        {"user", "missing", std::nullopt},
        {"nowhere", "sbar", std::nullopt},
        {"editor", "titre", QStringLiteral("Nib = éditeur")}, // after the first "="
        {"editor", "sbar", std::nullopt},                     // keys belong to their section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The names are widened from Latin-1 because the case table holds plain char strings.
        const auto v = t.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        // Presence is asserted first, since an absent value has nothing to compare; the empty
        // QString for "empty" still counts as present.
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.expected);
        }
    }
    // Entries come back as each line trimmed of its outer blanks, with inner spaces and quotes
    // kept and both duplicate keys listed.
    EXPECT_EQ(t.sectionEntries(QStringLiteral("user")),
              (QStringList{"SBar = 0", "empty=", "quoted=\"  spaced  \"", "sbar=1"}));
}

TEST(ProfileText, WritesInPlaceAndKeepsTheRest) {
    ProfileText t(kSample);
    // Only the first "sbar" line of [User] is rewritten, as "sbar=1", while the later duplicate is
    // left as it was.
    t.setValue(QStringLiteral("user"), QStringLiteral("sbar"), QStringLiteral("1"));
    // A new key goes after the last entry of its section, before the blank line, and the section
    // is matched whatever its case.
    t.setValue(QStringLiteral("USER"), QStringLiteral("multi"), QStringLiteral("0"));
    // A section that does not exist is appended at the end of the text with its header line.
    t.setValue(QStringLiteral("page"), QStringLiteral("head"), QStringLiteral("1"));
    EXPECT_EQ(t.text(), QStringLiteral("; settings\n"
                                       "[User]\n"
                                       "sbar=1\n"
                                       "empty=\n"
                                       "quoted=\"  spaced  \"\n"
                                       "sbar=1\n"
                                       "multi=0\n"
                                       "\n"
                                       "[editor]\n"
                                       "titre=Nib = éditeur\n"
                                       "[page]\n"
                                       "head=1\n"));
    // Erasing takes the whole section away, while the next section still reads.
    t.eraseSection(QStringLiteral("user"));
    EXPECT_FALSE(t.value(QStringLiteral("user"), QStringLiteral("sbar")));
    EXPECT_EQ(t.value(QStringLiteral("editor"), QStringLiteral("titre")),
              QStringLiteral("Nib = éditeur"));
}

TEST(ProfileText, ALineBreakInAValueCannotForgeAKey) {
    ProfileText t;
    // The value holds a bare line feed and a CR LF, each followed by text that would read as a
    // section and a key if written unchanged.
    t.setValue(QStringLiteral("mru"), QStringLiteral("0"),
               QStringLiteral("/a\n[user]\r\ninstance=0"));
    const ProfileText reread(t.text());
    EXPECT_FALSE(reread.value(QStringLiteral("user"), QStringLiteral("instance")));
    // A single entry in [mru] after re-reading shows the value stayed on one line.
    EXPECT_EQ(reread.sectionEntries(QStringLiteral("mru")).size(), 1);
}

TEST(ProfileText, CrLfAndCrLineEndsRead) {
    // The last line ends with a lone CR and no LF, so a CR alone must end a line.
    const ProfileText t(QStringLiteral("[a]\r\nx=1\r\n[b]\ry=2\r"));
    EXPECT_EQ(t.value(QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(t.value(QStringLiteral("b"), QStringLiteral("y")), QStringLiteral("2"));
}

TEST(ProfileInteger, ParsesDecimalAndHexadecimal) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {" 42 ", 42},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0xFFFFFFFF", -1},
        {"-2147483643", -2147483643},
        {"0x80000005", -2147483643},
        {"abc", 99},
        {"12abc", 99},
        {"", 99},
        {"0x", 99},
        {"0x1FFFFFFFF", 99},
        {"99999999999", 99},
    };
    // Hexadecimal text is taken as a 32-bit pattern: 0xFFFFFFFF wraps to -1 and 0x80000005 to
    // -2147483648 + 5 = -2147483643. 0x1FFFFFFFF needs 33 bits and 99999999999 exceeds int, so
    // both give the default 99, as do junk after digits, an empty string and a bare "0x".
    for (const Case& c : cases)
        EXPECT_EQ(parseProfileInteger(QString::fromLatin1(c.text), 99), c.expected) << c.text;
}

class ProfileFileTest : public ::testing::Test {
protected:
    test::TempDir temp;
    // path is declared after temp, so temp is built first and can hand out a file name inside its
    // folder.
    QString path = temp.path(QStringLiteral("nib.ini"));
};

TEST_F(ProfileFileTest, EveryWriteReachesTheFileAndReadsBack) {
    ProfileFile f(path);
    EXPECT_EQ(
        f.readString(QStringLiteral("editor"), QStringLiteral("titre"), QStringLiteral("Nib")),
        QStringLiteral("Nib"));
    // A read of a missing file returns the default without creating the file.
    EXPECT_FALSE(QFile::exists(path)); // reading makes no file

    f.writeString(QStringLiteral("editor"), QStringLiteral("titre"), QString());
    f.writeInteger(QStringLiteral("editor"), QStringLiteral("TBcolor"), -2147483643);
    f.writeBool(QStringLiteral("user"), QStringLiteral("sbar"), false);
    // The writes land in call order, each new section after the previous one, the integer in
    // decimal and false as 0.
    EXPECT_EQ(temp.read(QStringLiteral("nib.ini")),
              "[editor]\ntitre=\nTBcolor=-2147483643\n[user]\nsbar=0\n");

    // A second object opened on the path after the writes sees them, so each write reaches the
    // disk rather than staying inside f.
    const ProfileFile other(path); // a second reader sees the writes at once
    EXPECT_EQ(
        other.readString(QStringLiteral("editor"), QStringLiteral("titre"), QStringLiteral("Nib")),
        QString());
    EXPECT_EQ(other.readInteger(QStringLiteral("editor"), QStringLiteral("TBcolor"), 0),
              -2147483643);
    EXPECT_FALSE(other.readBool(QStringLiteral("user"), QStringLiteral("sbar"), true));
    EXPECT_TRUE(other.readBool(QStringLiteral("user"), QStringLiteral("missing"), true));
}

TEST_F(ProfileFileTest, LongStringsReadUpTo2047Characters) {
    ProfileFile f(path);
    f.writeString(QStringLiteral("mru"), QStringLiteral("0"), QString(3000, QLatin1Char('x')));
    // A 3000-character value is written, but the read returns 2047 characters.
    EXPECT_EQ(f.readString(QStringLiteral("mru"), QStringLiteral("0"), {}).size(), 2047);
}

TEST_F(ProfileFileTest, BooleansAreIntegers) {
    // The values are a nonzero decimal, a hexadecimal zero and a word that is no integer.
    temp.write(QStringLiteral("nib.ini"), "[user]\na=2\nb=0x0\nc=yes\n");
    const ProfileFile f(path);
    EXPECT_TRUE(f.readBool(QStringLiteral("user"), QStringLiteral("a"), false));
    EXPECT_FALSE(f.readBool(QStringLiteral("user"), QStringLiteral("b"), true));
    // A value that is no integer falls back to the default, so the two reads with opposite
    // defaults give opposite results.
    EXPECT_TRUE(
        f.readBool(QStringLiteral("user"), QStringLiteral("c"), true)); // unreadable: default
    EXPECT_FALSE(f.readBool(QStringLiteral("user"), QStringLiteral("c"), false));
}

TEST_F(ProfileFileTest, RefusedWritesRaiseTheErrorAndLeaveTheFile) {
    const QByteArray before = "[user]\nsbar=1\n";
    temp.write(QStringLiteral("nib.ini"), before);
    // Read-only permission makes both writes below fail while the file stays in place.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ProfileFile readOnly(path);
    try {
        readOnly.writeBool(QStringLiteral("user"), QStringLiteral("sbar"), false);
        FAIL() << "a read-only file was written";
    } catch (const NibError& e) {
        // The message ends with the full path of the file.
        EXPECT_EQ(e.text(), QStringLiteral("Impossible d'écrire dans ") + path);
    }
    EXPECT_THROW(readOnly.eraseSection(QStringLiteral("user")), NibError);
    // Write permission is given back before the check; the content must match, byte for byte, what
    // was there before the two refused calls.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(temp.read(QStringLiteral("nib.ini")), before);

    // The parent folder does not exist, so the file cannot be created and the write must throw.
    ProfileFile noFolder(temp.path(QStringLiteral("missing/nib.ini")));
    EXPECT_THROW(noFolder.writeBool(QStringLiteral("user"), QStringLiteral("sbar"), false),
                 NibError);
}

TEST_F(ProfileFileTest, AFileInAnEightBitCodePageStillReads) {
    // The byte 0xC9 alone is not valid UTF-8, so the read must fall back to an eight-bit decoding
    // in which it is "É".
    temp.write(QStringLiteral("nib.ini"), "[editor]\ntitre=\xC9"
                                          "diteur\n");
    EXPECT_EQ(ProfileFile(path).readString(QStringLiteral("editor"), QStringLiteral("titre"), {}),
              QStringLiteral("Éditeur"));
}

// A settings file that is a FIFO, a device or far too large would block or exhaust the
// start: it reads as missing, at once; writing never puts a file of ours in its place.
TEST_F(ProfileFileTest, OnlyARegularFileWithinItsBoundIsRead) {
    const QString fifo = temp.path(QStringLiteral("tube.ini"));
    // mkfifo returns 0 on success; the FIFO has no writer, so a blocking read of it would hang the
    // test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray huge = "[user]\nsbar=0\n";
    // The padding alone is maxFileSize bytes, so the whole file exceeds the bound.
    huge += "junk=" + QByteArray(ProfileFile::maxFileSize, 'x') + "\n";
    const QString tooLarge = temp.write(QStringLiteral("huge.ini"), huge);
    // A FIFO, an endless device, the temporary folder itself and the oversized file must each read
    // as missing: the default true comes back and the section is empty.
    for (const QString& p : {fifo, QStringLiteral("/dev/zero"), temp.path(QString()), tooLarge}) {
        SCOPED_TRACE(p.toStdString());
        const ProfileFile f(p);
        EXPECT_TRUE(f.readBool(QStringLiteral("user"), QStringLiteral("sbar"), true));
        EXPECT_TRUE(f.readSectionEntries(QStringLiteral("user")).isEmpty());
    }
    ProfileFile toFifo(fifo);
    EXPECT_THROW(toFifo.writeBool(QStringLiteral("user"), QStringLiteral("sbar"), false), NibError);
    // The refused write must not replace the FIFO with a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    // A long line within the bound still reads.
    const QString longLine = temp.write(QStringLiteral("long.ini"),
                                        "[user]\ntitre=" + QByteArray(500000, 'a') + "\nsbar=0\n");
    // A 500000-character line must not stop the key after it from being found.
    EXPECT_FALSE(
        ProfileFile(longLine).readBool(QStringLiteral("user"), QStringLiteral("sbar"), true));
}

} // namespace
