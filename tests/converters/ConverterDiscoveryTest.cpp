// Finding the converters: the dialog filter, the name list and name resolution, read from
// a real registry file and a real WordPad folder.
#include "converters/ConverterDiscovery.h"
#include "tests/converters/ConverterTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace nib {
namespace {

using test::ConverterEntry;

class ConverterDiscoveryTest : public ::testing::Test {
protected:
    // A WordPad folder holding the named files; its program path for the registry.
    QString wordPad(const QStringList& files) {
        QDir().mkpath(temp.path("wordpad"));
        for (const QString& f : files)
            temp.write("wordpad/" + f, "converter");
        return temp.path("wordpad/WORDPAD.EXE");
    }
    // Keeps the trailing slash, because the tests expect GetWordPadPath to return the folder that
    // way and build WordPad file paths by appending a name to it.
    QString folder() const { return temp.path("wordpad") + "/"; }

    // Declared before registry, which keeps a reference to it, so temp is constructed first and
    // destroyed last.
    test::TempDir temp;
    test::TestRegistry registry{temp};
};

const ConverterEntry A{"a", "Alpha", "/conv/a.so", "aa"};
// B's space-separated extensions are expected in the filter as *.bb;*.b2.
const ConverterEntry B{"b", "Beta", "/conv/b.so", "bb b2"};

// One scenario: the import converters registered, the files in the WordPad folder, whether the
// WordPad App Paths key is written, and the filter and name list expected from that registry.
struct FilterCase {
    const char* title;
    std::vector<ConverterEntry> registered;
    QStringList wordPadFiles;
    bool wordPadKey;
    QString filter;
    QStringList names;
};

TEST_F(ConverterDiscoveryTest, FilterAndListAgreeEntryForEntry) {
    // When present, WordPad's own converters come before the registered ones. A registered Word
    // 6.0/95 moves WordPad's converter to the name Word 95 via WordPad. A registered converter for
    // wri keeps WordPad's Windows Write out, even under another name. Empty extensions give the
    // pattern *. and WordPad adds nothing without its key or without its files.
    const std::vector<FilterCase> cases = {
        {"two registered and both WordPad files",
         {A, B},
         {"write32.wpc", "mswd6_32.wpc"},
         true,
         "Word 6.0/95|*.doc|Windows Write|*.wri|Alpha|*.aa|Beta|*.bb;*.b2",
         {"Word 6.0/95", "Windows Write", "Alpha", "Beta"}},
        {"a registered Word 6.0/95",
         {{"w", "Word 6.0/95", "/conv/w.so", "doc"}},
         {"mswd6_32.wpc"},
         true,
         "Word 95 via WordPad|*.doc|Word 6.0/95|*.doc",
         {"Word 95 via WordPad", "Word 6.0/95"}},
        {"Windows Write already registered",
         {{"w", "My Windows Write", "/conv/w.so", "wri"}},
         {"write32.wpc"},
         true,
         "My Windows Write|*.wri",
         {"My Windows Write"}},
        {"empty extensions", {{"e", "Empty", "/conv/e.so", ""}}, {}, true, "Empty|*.", {"Empty"}},
        {"no WordPad key", {A}, {"write32.wpc", "mswd6_32.wpc"}, false, "Alpha|*.aa", {"Alpha"}},
        {"WordPad folder without its files", {A}, {}, true, "Alpha|*.aa", {"Alpha"}},
        {"nothing installed", {}, {}, false, "", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The folder is made for every case, so the key alone decides whether WordPad counts, even
        // when its files exist.
        const QString program = wordPad(c.wordPadFiles);
        registry.install(ConverterDirection::Import, c.registered,
                         c.wordPadKey ? program : QString());

        EXPECT_EQ(BuildConverterFilter(ConverterDirection::Import), c.filter);
        // Pre-filled so that the check below shows the list is replaced, not appended to.
        QStringList names{"left over"};
        EXPECT_TRUE(BuildConverterList(ConverterDirection::Import, &names));
        EXPECT_EQ(names, c.names);
        // Removed so that each case starts without the previous case's WordPad files.
        QDir(temp.path("wordpad")).removeRecursively();
    }
    // With no list to fill, building the list reports failure.
    EXPECT_FALSE(BuildConverterList(ConverterDirection::Import, nullptr));
}

TEST_F(ConverterDiscoveryTest, NamesResolveToTheirLibraries) {
    const QString program = wordPad({"write32.wpc", "mswd6_32.wpc"});
    registry.install(ConverterDirection::Export,
                     {{"w", "Word 6.0/95", "/conv/w.so", "doc"},
                      {"a1", "Alpha", "/conv/first.so"},
                      {"a2", "Alpha", "/conv/last.so"}},
                     program);
    // The folder, not the program path, with its trailing slash.
    EXPECT_EQ(GetWordPadPath(), folder());
    const struct {
        QString name;
        QString path;
    } cases[] = {
        {"Word 6.0/95", "/conv/w.so"}, // the registered one
        {"Word 95 via WordPad", folder() + "mswd6_32.wpc"},
        {"Windows Write", folder() + "write32.wpc"},
        {"Alpha", "/conv/last.so"}, // the last match wins
        {"alpha", ""},              // names match exactly
        {"Unknown", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConverterPathOfName(c.name, ConverterDirection::Export), c.path)
            << c.name.toStdString();
    // The same name asked for under Import resolves to nothing, because only the asked direction's
    // converters are looked up.
    EXPECT_EQ(ConverterPathOfName("Alpha", ConverterDirection::Import), "");
}

TEST_F(ConverterDiscoveryTest, WithoutWordPadFolderItsNamesResolveToNothing) {
    // No WordPad program is passed, so the App Paths key is absent.
    registry.install(ConverterDirection::Import, {A});
    EXPECT_EQ(GetWordPadPath(), "");
    EXPECT_EQ(ConverterPathOfName("Word 6.0/95", ConverterDirection::Import), "");
    EXPECT_EQ(ConverterPathOfName("Windows Write", ConverterDirection::Import), "");
}

TEST_F(ConverterDiscoveryTest, ConvertersWithValuesOfAnotherTypeAreSkipped) {
    // Three converters: bad gives its Name as a hex value, ext gives its Extensions as a dword,
    // and ok has only a Name.
    registry.use(temp.write("machine.ini",
                            "[SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import\\bad]\n"
                            "\"Name\"=hex:41\n\"Path\"=\"/bad.so\"\n\"Extensions\"=\"b\"\n"
                            "[SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import\\ext]\n"
                            "\"Name\"=\"BinaryExtensions\"\n\"Path\"=\"/e.so\"\n"
                            "\"Extensions\"=dword:00000001\n"
                            "[SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import\\ok]\n"
                            "\"Name\"=\"NoPath\"\n"));
    // Missing values read as empty; values that are not strings drop the converter.
    EXPECT_EQ(BuildConverterFilter(ConverterDirection::Import), "NoPath|*.");
    // ext is missing from the filter, yet the test expects its name to resolve to its path; only
    // its Extensions value has the wrong type.
    EXPECT_EQ(ConverterPathOfName("BinaryExtensions", ConverterDirection::Import), "/e.so");
    // A missing Path resolves to an empty path, the same result as an unknown name.
    EXPECT_EQ(ConverterPathOfName("NoPath", ConverterDirection::Import), "");
}

} // namespace
} // namespace nib
