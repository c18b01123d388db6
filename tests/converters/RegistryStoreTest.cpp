// The registry store: the file form, the two hives and their merge.
#include "platform/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace nib {
namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // The user hive sits in a "user" subfolder, and the local machine hive is read from
    // system.ini, then beside.ini, in that order, which decides which file wins on a clash.
    RegistryLocations where() const {
        return {temp.path("user/registry.ini"), {temp.path("system.ini"), temp.path("beside.ini")}};
    }
    test::TempDir temp;
};

TEST(RegistryTextTest, ParsesTypedValuesAndSkipsDamagedLines) {
    // The value before any key, the comment, the bad hex, the unclosed name and the garbage line
    // are all skipped, leaving one key with four values. Lines may end in CRLF or LF.
    const QByteArray text = "\"Orphan\"=\"before any key\"\n"
                            "; comment\r\n"
                            "[\\SOFTWARE\\\\Vendor\\]\r\n"
                            "@=\"default\"\r\n"
                            "\"Name\"=\"Quote \\\" and \\\\ slash\"\r\n"
                            "\"Bin\"=hex:00,ff,3F\n"
                            "\"Num\"=dword:0000000a\n"
                            "\"Bad\"=hex:zz\n"
                            "\"Unclosed=\"x\"\n"
                            "garbage line\n";
    const RegistryTree tree = parseRegistryText(text);
    ASSERT_EQ(tree.keys.size(), 1u);
    const RegistryKey& key = tree.keys[0];
    // Leading, trailing and doubled backslashes in the key name collapse to single separators.
    EXPECT_EQ(key.path, "SOFTWARE\\Vendor");
    ASSERT_EQ(key.values.size(), 4u);
    EXPECT_EQ(*findValue(key, ""), RegistryValue::string("default"));
    // The value is looked up as "name" though written "Name", so value names match without regard
    // to case.
    EXPECT_EQ(*findValue(key, "name"), RegistryValue::string("Quote \" and \\ slash"));
    EXPECT_EQ(*findValue(key, "Bin"), RegistryValue::binary(QByteArray("\x00\xff\x3f", 3)));
    // dword values are read as hexadecimal: 0000000a is 10, and hex bytes may be upper or lower
    // case.
    EXPECT_EQ(*findValue(key, "Num"), RegistryValue::dword(10));
}

// A newline, quotes and backslashes in a string, an empty binary and a dword with its top bit set
// must come back unchanged, keys and values in their original order.
TEST(RegistryTextTest, SerializedTreeReadsBackTheSame) {
    RegistryTree tree;
    RegistryKey& k = tree.findOrAdd("A\\B");
    setValue(k, "", RegistryValue::string("d"));
    setValue(k, "Text", RegistryValue::string("two\nlines \"quoted\" C:\\dir"));
    setValue(k, "Empty", RegistryValue::binary({}));
    setValue(k, "Bytes", RegistryValue::binary(QByteArray("\x01\x00\x80", 3)));
    setValue(tree.findOrAdd("C"), "N", RegistryValue::dword(0xdeadbeef));

    const RegistryTree back = parseRegistryText(serializeRegistry(tree));
    ASSERT_EQ(back.keys.size(), 2u);
    EXPECT_EQ(back.keys[0].path, "A\\B");
    EXPECT_EQ(back.keys[0].values, k.values);
    EXPECT_EQ(back.keys[1].values, tree.keys[1].values);
}

TEST_F(RegistryStoreTest, LocalMachineMergesFilesWithTheFirstWinning) {
    // Key B is in both files and system.ini comes first; A and B's Path exist only in beside.ini.
    temp.write("system.ini", "[Soft\\Conv\\Import\\B]\n\"Name\"=\"B system\"\n");
    temp.write("beside.ini",
               "[Soft\\Conv\\Import\\A]\n\"Name\"=\"A\"\n\"Path\"=\"/a.so\"\n"
               "[Soft\\Conv\\Import\\B]\n\"Name\"=\"B beside\"\n\"Path\"=\"/b.so\"\n");
    const Registry hklm(RegistryRoot::LocalMachine, where());

    // B comes first as it appears in the first file; A is added from the second.
    EXPECT_EQ(hklm.subKeyNames("Soft\\Conv\\Import"), QStringList({"B", "A"}));
    EXPECT_EQ(hklm.subKeyNames("soft"), QStringList({"Conv"})); // intermediate key, any case
    EXPECT_TRUE(hklm.keyExists("\\SOFT\\conv"));
    EXPECT_FALSE(hklm.keyExists("Soft\\Conv\\Export"));
    EXPECT_EQ(hklm.readString("Soft\\Conv\\Import\\B", "Name"), "B system");
    // Path exists only in beside.ini, so the merge goes value by value, not key by key: a key in
    // the first file does not hide the other file's values.
    EXPECT_EQ(hklm.readString("Soft\\Conv\\Import\\B", "Path"), "/b.so");
    EXPECT_EQ(hklm.readString("Soft\\Conv\\Import\\A", "Missing"), std::nullopt);
    // Name holds a string, and a binary read of it returns nothing.
    EXPECT_EQ(hklm.readBinary("Soft\\Conv\\Import\\A", "Name"), std::nullopt); // wrong type
}

TEST_F(RegistryStoreTest, LocalMachineIsReadOnlyAndMissingFilesAreEmpty) {
    Registry hklm(RegistryRoot::LocalMachine, where());
    // Neither file exists, so the hive is empty rather than an error.
    EXPECT_TRUE(hklm.subKeyNames("").isEmpty());
    EXPECT_THROW(hklm.writeString("A", "B", "C"), RegistryError);
}

TEST_F(RegistryStoreTest, CurrentUserWritesPersistAtOnce) {
    const QByteArray margin("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8);
    {
        // The writes happen in this scope; a second Registry opened afterwards reads them back
        // from the file.
        Registry hkcu(RegistryRoot::CurrentUser, where());
        EXPECT_FALSE(hkcu.keyExists("RichPrint.Settings\\Marges"));
        hkcu.writeBinary("RichPrint.Settings\\Marges", "MarginLeft", margin);
        hkcu.writeString("RichPrint.Settings\\Marges", "CodeMeasurement", "1");
        // Differs from the line above only in case, so it overwrites that value, and the name
        // keeps the spelling it was first written with.
        hkcu.writeString("RichPrint.Settings\\Marges", "codemeasurement", "0"); // same value
        hkcu.createKey("Empty\\Key");
    }
    const Registry again(RegistryRoot::CurrentUser, where());
    EXPECT_EQ(again.readBinary("richprint.settings\\marges", "MarginLeft"), margin);
    EXPECT_EQ(again.readString("RichPrint.Settings\\Marges", "CodeMeasurement"), "0");
    EXPECT_EQ(again.valueNames("RichPrint.Settings\\Marges"),
              QStringList({"MarginLeft", "CodeMeasurement"}));
    EXPECT_TRUE(again.keyExists("Empty\\Key"));
}

TEST_F(RegistryStoreTest, UnwritableUserFileRaisesTheRegistryError) {
    // A plain file named "user" stands where the folder for user/registry.ini would be created, so
    // the write cannot be saved and must raise RegistryError.
    temp.write("user", "a file where the folder should be");
    Registry hkcu(RegistryRoot::CurrentUser, where());
    EXPECT_THROW(hkcu.writeString("A", "B", "C"), RegistryError);
}

// A hive that is a FIFO or a device would block or exhaust the program: it reads as
// missing; many keys and values load in linear time.
TEST_F(RegistryStoreTest, HivesAreReadOnlyFromRegularFilesWithinTheirBound) {
    // system.ini is made a FIFO with no writer; opening it for reading would block, so it must be
    // treated as missing.
    ASSERT_EQ(mkfifo(QFile::encodeName(temp.path("system.ini")).constData(), 0600), 0);
    // With /dev/zero as the second file neither file is read and A\x is absent; with beside.ini it
    // is read, and the FIFO before it neither blocks nor hides it.
    for (const QString& beside : {QStringLiteral("/dev/zero"), temp.path("beside.ini")}) {
        temp.write("beside.ini", "[A]\n\"x\"=\"1\"\n");
        const Registry hklm(RegistryRoot::LocalMachine,
                            {temp.path("user.ini"), {temp.path("system.ini"), beside}});
        EXPECT_EQ(hklm.readString("A", "x"),
                  beside.startsWith("/dev") ? std::nullopt : std::optional(QString("1")));
    }
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += "[K\\" + QByteArray::number(i) + "]\n\"v\"=\"" + QByteArray::number(i) + "\"\n";
    many += "[Big]\n";
    for (int i = 0; i < 20000; ++i)
        many += "\"n" + QByteArray::number(i) + "\"=\"" + QByteArray::number(i) + "\"\n";
    // "N5" repeats "n5" in another case, so it replaces that value instead of adding one: Big
    // keeps 20000 values and n5 reads "last".
    many += "\"N5\"=\"last\"\n"; // names are compared without regard to case
    const RegistryTree tree = parseRegistryText(many);
    ASSERT_EQ(tree.keys.size(), 20001u);
    EXPECT_EQ(tree.find("k\\19999")->values.front().second.text, "19999");
    EXPECT_EQ(tree.find("BIG")->values.size(), 20000u);
    EXPECT_EQ(findValue(*tree.find("Big"), "n5")->text, "last");
}

} // namespace
} // namespace nib
