// The stream container: its file bytes, entry rules, loading with keys, and damaged files.
#include "tests/container/Bytes.h"

#include "container/Blowfish.h"
#include "container/ContainerErrors.h"
#include "container/LzhCodec.h"
#include "container/TZnStreams.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace nib::test {
namespace {

// The uncompressed file of a container holding one entry "a" with data "x".
// FilesHaveTheDocumentedBytes compares a save against it byte for byte.
const char* const kOneEntry = "20 20 01 02 03 04 05 06 07 08 01 00 00 00 01 00 61 01 00 00 00 78";
const char* const kNoEntry = "20 20 01 02 03 04 05 06 07 08 00 00 00 00";
// The compressed file of the same single entry.
const char* const kOneEntryCompressed =
    "26 20 14 00 00 00 00 11 38 09 6C C0 B7 01 11 10 09 1D 00 69 9E 26 AF 10 08 DF B8";

// The source stream lives only for this call, so AddStream must copy its contents.
void add(TZnStreams& z, std::string_view name, std::string_view data) {
    MemoryStream s(data);
    z.AddStream(name, &s);
}

// Gives an empty string for an absent name, because GetStream writes nothing then.
std::string get(const TZnStreams& z, std::string_view name) {
    MemoryStream out;
    z.GetStream(name, out);
    return std::string(out.view());
}

Bytes save(TZnStreams& z) {
    MemoryStream out;
    z.SaveToStream(out);
    return bytesOf(out);
}

// Records the events of loads.
struct Events {
    int corrupt = 0;
    int asked = 0;
    std::string answer;

    // Both handlers capture this, so the Events object must outlive every load made on z.
    void attach(TZnStreams& z) {
        z.OnCorrupt = [this](TZnStreams&) { ++corrupt; };
        z.OnAskForKey = [this](TZnStreams&) {
            ++asked;
            return answer;
        };
    }
};

void load(TZnStreams& z, const Bytes& file) {
    MemoryStream in(file);
    z.LoadFromStream(in);
}

TEST(ZnStreams, FilesHaveTheDocumentedBytes) {
    TZnStreams z;
    z.Compressed = false;
    EXPECT_EQ(save(z), fromHex(kNoEntry));
    add(z, "a", "x");
    EXPECT_EQ(save(z), fromHex(kOneEntry));
    // Changing Compressed after adding entries changes only the saved bytes, not the entries.
    z.Compressed = true;
    EXPECT_EQ(save(z), fromHex(kOneEntryCompressed));

    // Each file loads back to the same entry, and Compressed is taken from the file. The pointer
    // comparison works because file is one of the two constants.
    for (const char* file : {kOneEntry, kOneEntryCompressed}) {
        TZnStreams back;
        load(back, fromHex(file));
        EXPECT_EQ(get(back, "a"), "x");
        EXPECT_EQ(back.Compressed, file == kOneEntryCompressed);
        EXPECT_FALSE(back.Encrypted);
    }
}

// Adding under another case replaces the data but keeps the spelling first used.
TEST(ZnStreams, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    TZnStreams z;
    add(z, "A", "first");
    EXPECT_EQ(get(z, "a"), "first");
    add(z, "a", "second");
    ASSERT_EQ(z.Entries().size(), 1u);
    EXPECT_EQ(z.Entries()[0].name, "A");
    EXPECT_EQ(get(z, "A"), "second");
    // Case folding covers accented Windows-1252 letters, as in CompareNames.
    add(z, "\xC9t\xC9", "accents"); // ÉTÉ in Windows-1252
    EXPECT_EQ(get(z, "\xE9t\xE9"), "accents");
}

// AddStream reads from the start whatever the source's position. It leaves the source at its end,
// 5 for "whole".
TEST(ZnStreams, AddStreamCopiesTheWholeStreamAndIgnoresEmptyCalls) {
    TZnStreams z;
    MemoryStream source(std::string_view("whole"));
    source.setPosition(3);
    z.AddStream("s", &source);
    EXPECT_EQ(source.position(), 5);
    EXPECT_EQ(get(z, "s"), "whole");

    // An empty name or a null stream adds nothing and does not throw.
    z.AddStream("", &source);
    z.AddStream("t", nullptr);
    EXPECT_EQ(z.Entries().size(), 1u);
}

// The moved-in overload also stores the whole stream despite position 10. StreamData is nullopt
// for absent and empty names.
TEST(ZnStreams, StreamsMovedInAreStoredAndReadInPlace) {
    TZnStreams z;
    MemoryStream big(Bytes(100000, 'b'));
    big.setPosition(10);
    z.AddStream("B", std::move(big));
    z.AddStream("", MemoryStream(std::string_view("ignored")));
    // This copied add replaces the moved-in entry, since "b" and "B" are one name.
    add(z, "b", "replaced"); // one entry per name, whatever the case
    ASSERT_EQ(z.Entries().size(), 1u);
    const auto data = z.StreamData("B");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "replaced");
    EXPECT_FALSE(z.StreamData("c").has_value());
    EXPECT_FALSE(z.StreamData("").has_value());
}

// Without compression the collection is enciphered on its way out through a small buffer:
// the file must be the one that enciphering the whole collection at once gives, whatever the
// entries' sizes against that buffer.
TEST(ZnStreams, EncipheringOnTheWayOutGivesTheWholeStreamCipherBytes) {
    // Covers empty, tiny and multi-buffer sizes. Two adjacent lengths, one byte apart, probe an
    // edge against the buffer.
    for (const std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(65536 - 21),
                                     std::size_t(65536 - 20), std::size_t(200003)}) {
        SCOPED_TRACE(length);
        Bytes data(length);
        // Adding i / 251 shifts the pattern so blocks at different offsets differ, and a misplaced
        // block would change the bytes.
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        TZnStreams z;
        z.Compressed = false;
        add(z, "a", std::string_view(reinterpret_cast<const char*>(data.data()), length));
        add(z, "z", "tail");
        // The same container is saved once clear and once enciphered, so the two files hold the
        // same collection.
        const Bytes clear = save(z);
        z.Encrypted = true;
        z.Key = "clef";
        const Bytes enciphered = save(z);

        // The expected file is everything after the clear file's two flag bytes, enciphered in one
        // pass. Its flags have 0x2A as the second byte.
        MemoryStream payload(Bytes(clear.begin() + 2, clear.end()));
        EncryptStream(payload, "clef");
        Bytes expected = {0x20, 0x2A};
        expected.insert(expected.end(), payload.bytes().begin(), payload.bytes().end());
        EXPECT_EQ(enciphered, expected);

        TZnStreams back;
        back.Key = "clef";
        load(back, enciphered);
        const auto a = back.StreamData("a");
        ASSERT_TRUE(a.has_value());
        EXPECT_TRUE(std::equal(a->begin(), a->end(), data.begin(), data.end()));
        EXPECT_EQ(get(back, "z"), "tail"); // the last entry keeps the loaded file's memory
    }
}

// GetStream writes from the destination's position, so "0123" at 2 becomes "01data", and then
// rewinds to 0. A missing name writes nothing but still rewinds; an empty name leaves the position
// as it was.
TEST(ZnStreams, GetStreamAppendsAtThePositionThenRewinds) {
    TZnStreams z;
    add(z, "s", "data");
    MemoryStream dest(std::string_view("0123"));
    dest.setPosition(2);
    z.GetStream("s", dest);
    EXPECT_EQ(dest.view(), "01data");
    EXPECT_EQ(dest.position(), 0);

    dest.setPosition(3);
    z.GetStream("missing", dest);
    EXPECT_EQ(dest.view(), "01data");
    EXPECT_EQ(dest.position(), 0);

    dest.setPosition(3);
    z.GetStream("", dest);
    EXPECT_EQ(dest.position(), 3);
}

// Records come out sorted case-insensitively, "A", "b", "empty", whatever the order of adding. A
// zero-length entry is still written and read back with size 0.
TEST(ZnStreams, EntriesAreWrittenInCaseInsensitiveOrderAndEmptyDataSurvives) {
    TZnStreams z;
    z.Compressed = false;
    add(z, "b", "2");
    add(z, "A", "1");
    add(z, "empty", "");
    const Bytes file = save(z);
    const Bytes expected = fromHex("20 20 01 02 03 04 05 06 07 08 03 00 00 00"
                                   "01 00 41 01 00 00 00 31"
                                   "01 00 62 01 00 00 00 32"
                                   "05 00 65 6D 70 74 79 00 00 00 00");
    EXPECT_EQ(file, expected);

    TZnStreams back;
    load(back, file);
    ASSERT_EQ(back.Entries().size(), 3u);
    EXPECT_EQ(back.Entries()[2].size, 0);
}

// Both layouts round-trip. The handler is asked exactly once, and its answer becomes the
// container's Key.
TEST(ZnStreams, EncipheredFilesLoadWithTheRightKey) {
    for (const bool compressed : {true, false}) {
        TZnStreams z;
        z.Compressed = compressed;
        z.Encrypted = true;
        z.Key = "mot de passe";
        add(z, "a", "{\\rtf1 secret}");
        const Bytes file = save(z);
        EXPECT_EQ(file[1], 0x2A);
        // The plaintext must not appear anywhere in the file.
        EXPECT_EQ(std::string(file.begin(), file.end()).find("secret"), std::string::npos);

        TZnStreams back;
        Events events;
        events.answer = "mot de passe";
        events.attach(back);
        load(back, file);
        EXPECT_EQ(events.asked, 1);
        EXPECT_EQ(events.corrupt, 0);
        EXPECT_EQ(get(back, "a"), "{\\rtf1 secret}");
        EXPECT_TRUE(back.Encrypted);
        EXPECT_EQ(back.Key, "mot de passe");
        EXPECT_EQ(back.Compressed, compressed);

        // Without a handler the container's own Key deciphers.
        TZnStreams silent;
        silent.Key = "mot de passe";
        load(silent, file);
        EXPECT_EQ(get(silent, "a"), "{\\rtf1 secret}");
    }
}

// The 3000-byte entry gives the collection a size to decipher. EXPECT_GE allows corruption to be
// reported more than once per load.
TEST(ZnStreams, WrongKeysAreReportedAsCorruption) {
    TZnStreams writer;
    writer.Encrypted = true;
    writer.Key = "right";
    add(writer, "a", std::string(3000, 'r'));

    // Uncompressed: the signature check stops the load, Key stays.
    writer.Compressed = false;
    {
        TZnStreams z;
        add(z, "keep", "me");
        z.Key = "previous";
        Events events;
        events.answer = "wrong";
        events.attach(z);
        load(z, save(writer));
        EXPECT_GE(events.corrupt, 1);
        EXPECT_EQ(z.Key, "previous");
        EXPECT_EQ(get(z, "keep"), "me");
    }
    // Compressed: the load goes on and keeps the wrong key.
    writer.Compressed = true;
    {
        TZnStreams z;
        add(z, "keep", "me");
        Events events;
        events.answer = "wrong";
        events.attach(z);
        load(z, save(writer));
        EXPECT_GE(events.corrupt, 1);
        EXPECT_EQ(z.Key, "wrong");
        // After the wrong key, "a" reads back empty: the entry is absent or holds nothing usable.
        EXPECT_EQ(get(z, "a"), "");
    }
    // An empty answer cannot decipher.
    {
        // With no answer set, the handler returns an empty key.
        TZnStreams z;
        Events events;
        events.attach(z);
        load(z, save(writer));
        EXPECT_GE(events.corrupt, 1);
    }
}

// Encrypted without a Key writes a clear file with 0x20 as the second byte. Loading it never calls
// the handler and clears Encrypted.
TEST(ZnStreams, AnEmptyKeyWritesClearFilesThatAskForNothing) {
    TZnStreams z;
    z.Encrypted = true;
    add(z, "a", "x");
    const Bytes file = save(z);
    EXPECT_EQ(file[1], 0x20);
    TZnStreams back;
    Events events;
    events.attach(back);
    load(back, file);
    EXPECT_EQ(events.asked, 0);
    EXPECT_FALSE(back.Encrypted);
    EXPECT_EQ(get(back, "a"), "x");
}

// A clear compressed save with its second byte forced to 0x2A stands in for a file written under a
// refused key.
TEST(ZnStreams, RefusedKeysReadClearFilesAndAreNotUsedToSave) {
    const std::string refused = "refuse-test-63845";
    ASSERT_FALSE(CipherAcceptsKey(refused));

    // Such a file holds the compressed collection in the clear behind the enciphered flag.
    TZnStreams clear;
    add(clear, "a", "x");
    Bytes file = save(clear);
    file[1] = 0x2A;
    TZnStreams back;
    Events events;
    events.answer = refused;
    events.attach(back);
    load(back, file);
    EXPECT_EQ(events.corrupt, 0);
    EXPECT_EQ(get(back, "a"), "x");
    EXPECT_TRUE(back.Encrypted);

    // Saving under it would leave the document readable by anyone: refused before writing.
    MemoryStream out;
    // SaveToStream throws ECipherError before writing any byte, so out stays empty.
    EXPECT_THROW(back.SaveToStream(out), ECipherError);
    EXPECT_EQ(out.size(), 0);
}

// Each file is too short to hold a collection. Each load reports corruption and keeps the entries
// already present.
TEST(ZnStreams, FlagsOnlyAndShorterFilesAreCorrupt) {
    for (const char* file : {"20 20", "20", "", "26 20", "26 2A"}) {
        SCOPED_TRACE(file);
        TZnStreams z;
        add(z, "keep", "me");
        Events events;
        events.answer = "k";
        events.attach(z);
        load(z, fromHex(file));
        EXPECT_GE(events.corrupt, 1);
        EXPECT_EQ(get(z, "keep"), "me");
    }
}

// Collections that break the format's rules, saved uncompressed behind clear flags.
TEST(ZnStreams, MalformedCollectionsRaiseReadErrorsWithoutOverreading) {
    // The clear flags and signature shared by every case; each body is only the collection that
    // follows.
    const char* const sig = "20 20 01 02 03 04 05 06 07 08 ";
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"count larger than the entries", "02 00 00 00 01 00 61 01 00 00 00 78"},
        {"huge count", "FF FF FF 7F"},
        {"negative data length", "01 00 00 00 01 00 61 FF FF FF FF"},
        {"data past the end", "01 00 00 00 01 00 61 FF FF FF 7F 78"},
        {"name past the end", "01 00 00 00 FF FF 61 62"},
        {"cut inside a length", "01 00 00 00 01 00 61 01 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZnStreams z;
        Events events;
        events.attach(z);
        // These are read errors, not corruption: the handler must stay silent and the load must
        // throw EReadError.
        EXPECT_THROW(load(z, fromHex(sig + c.body)), EReadError);
        EXPECT_EQ(events.corrupt, 0);
    }
}

// A negative count reads as zero entries without throwing, and it still drops the old entries.
TEST(ZnStreams, NegativeCountsReadNoEntries) {
    TZnStreams z;
    add(z, "old", "1");
    load(z, fromHex("20 20 01 02 03 04 05 06 07 08 FF FF FF FF"));
    EXPECT_TRUE(z.Entries().empty());
}

TEST(ZnStreams, AFailedLoadLeavesNothingThatSpoilsTheNextOne) {
    TZnStreams z;
    Events events;
    events.attach(z);
    // Entries read before the bad record stay; the flags and key are not taken.
    EXPECT_THROW(load(z, fromHex("20 20 01 02 03 04 05 06 07 08 02 00 00 00"
                                 "01 00 61 01 00 00 00 78 01 00")),
                 EReadError);
    EXPECT_EQ(get(z, "a"), "x");
    EXPECT_TRUE(z.Compressed); // the failed file's flags were not taken

    events.corrupt = 0;
    // A good load after the failed one reports no corruption.
    load(z, fromHex(kOneEntryCompressed));
    EXPECT_EQ(events.corrupt, 0);
    EXPECT_EQ(get(z, "a"), "x");

    // A cut compressed file reports corruption and then raises; an enciphered, compressed
    // file loaded next on the same container still decodes cleanly.
    TZnStreams writer;
    add(writer, "a", std::string(20000, 'd'));
    Bytes cut = save(writer);
    cut.resize(cut.size() - 3);
    // The cut compressed file first reports corruption, then throws when the collection ends
    // inside its record.
    EXPECT_THROW(load(z, cut), EReadError);
    EXPECT_GE(events.corrupt, 1);

    writer.Encrypted = true;
    writer.Key = "k";
    events.corrupt = 0;
    events.answer = "k";
    load(z, save(writer));
    EXPECT_EQ(events.corrupt, 0);
    EXPECT_EQ(get(z, "a"), std::string(20000, 'd'));
    EXPECT_TRUE(z.Encrypted);
}

TEST(ZnStreams, DamagedCompressedPayloadsAreReported) {
    TZnStreams writer;
    add(writer, "a", std::string(20000, 'd'));
    {
        TZnStreams z;
        Events events;
        events.attach(z);
        // A compressed header followed by bytes that do not expand.
        load(z, fromHex("26 20 14 00 00 00 00 11 FF FF FF FF FF FF"));
        EXPECT_GE(events.corrupt, 1);
    }
    {
        // A cut file expands only in part; the collection then ends inside its record.
        Bytes cut = save(writer);
        cut.resize(cut.size() - 3);
        TZnStreams z;
        Events events;
        events.attach(z);
        EXPECT_THROW(load(z, cut), EReadError);
        EXPECT_GE(events.corrupt, 1);
    }
    {
        TZnStreams limited;
        // The 20000-byte entry expands past this 1000-byte limit, so the load reports corruption.
        limited.MaxCollectionSize = 1000;
        Events events;
        events.attach(limited);
        load(limited, save(writer));
        EXPECT_GE(events.corrupt, 1);
    }
}

TEST(ZnStreams, NamesTooLongForTheFileAreRefused) {
    TZnStreams z;
    MemoryStream s(std::string_view("x"));
    // 70000 bytes throws std::length_error; 65535 bytes is still accepted.
    EXPECT_THROW(z.AddStream(std::string(70000, 'n'), &s), std::length_error);
    EXPECT_NO_THROW(z.AddStream(std::string(65535, 'n'), &s));
}

// A round trip through a real file, 200000 bytes enciphered under a key that holds a non-ASCII
// Windows-1252 byte.
TEST(ZnStreams, SavesAndLoadsRealFiles) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("doc.nib").toStdString();
    Bytes big(200000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>((i * i) >> 7);
    {
        TZnStreams z;
        z.Encrypted = true;
        z.Key = "cl\xE9";
        MemoryStream s(big);
        z.AddStream("a", &s);
        z.SaveToFile(path);
    }
    TZnStreams back;
    back.OnAskForKey = [](TZnStreams&) { return std::string("cl\xE9"); };
    back.LoadFromFile(path);
    MemoryStream out;
    back.GetStream("a", out);
    EXPECT_EQ(bytesOf(out), big);
}

TEST(ZnStreams, FileErrorsAreRaisedAndAFailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    TZnStreams z;
    add(z, "a", "x");
    // A missing file and a missing folder both raise EFileError.
    EXPECT_THROW(z.LoadFromFile(dir.filePath("missing.nib").toStdString()), EFileError);
    EXPECT_THROW(z.SaveToFile(dir.filePath("no/such/folder/doc.nib").toStdString()), EFileError);

    // Saving over a file keeps its permissions and leaves no temporary file behind.
    const std::string path = dir.filePath("doc.nib").toStdString();
    z.SaveToFile(path);
    ::chmod(path.c_str(), 0640);
    // The second save goes over the existing file. It must keep mode 0640 and leave doc.nib as the
    // folder's only entry.
    z.SaveToFile(path);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                            std::filesystem::directory_iterator()),
              1);

    // A save that fails before writing leaves the old file as it was.
    const auto before = std::filesystem::file_size(path);
    z.Encrypted = true;
    // The cipher refuses this key, so the save throws before it touches the file.
    z.Key = std::string(300, 'k');
    EXPECT_THROW(z.SaveToFile(path), ECipherError);
    EXPECT_EQ(std::filesystem::file_size(path), before);
}

} // namespace
} // namespace nib::test
