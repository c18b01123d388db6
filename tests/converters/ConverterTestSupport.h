/*
 * Test support shared by the converter tests. ConverterEntry describes one converter. TestRegistry
 * turns entries into registry text and points the registry at files in the fixture's temporary
 * folder. controlOf maps each test converter variant's control block from a per-process file,
 * which a converter host process can map as well. TestRegistry saves the registry locations when
 * it is built and restores them when it is destroyed, so it must outlive every use of the files it
 * installs. resetControl overwrites a block in place, so the reset is seen through the shared
 * mapping too.
 */
#pragma once
// A machine registry of test converters in a temporary folder, and the test converter's
// control block.

#include "converters/ConverterDiscovery.h"
#include "platform/RegistryStore.h"
#include "tests/converters/plugin/TestConverterControl.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include <vector>

namespace nib::test {

struct ConverterEntry {
    QString subkey;
    QString name;
    QString path;
    // Used when an entry gives no extensions. Several extensions may be listed, separated by
    // spaces, as the discovery tests show.
    QString extensions = QStringLiteral("tst");
};

// Writes the entries under the direction's key and makes the file the machine registry
// for the fixture's lifetime.
class TestRegistry {
public:
    explicit TestRegistry(const TempDir& temp) : temp_(temp) {}
    // Restores the locations captured in previous_ when this object was built.
    ~TestRegistry() { setRegistryLocations(previous_); }

    // Writes one section per entry, under the direction's converters key, with the string values
    // Name, Path and Extensions inserted as UTF-8.
    static QByteArray convertersText(ConverterDirection direction,
                                     const std::vector<ConverterEntry>& entries) {
        QByteArray text;
        for (const ConverterEntry& e : entries) {
            text += "[" + convertersKey(direction).toUtf8() + "\\" + e.subkey.toUtf8() + "]\n";
            text += "\"Name\"=\"" + e.name.toUtf8() + "\"\n";
            text += "\"Path\"=\"" + e.path.toUtf8() + "\"\n";
            text += "\"Extensions\"=\"" + e.extensions.toUtf8() + "\"\n";
        }
        return text;
    }
    void install(ConverterDirection direction, const std::vector<ConverterEntry>& entries,
                 const QString& wordPadProgram = {}) {
        QByteArray text = convertersText(direction, entries);
        // The WordPad program becomes the default value of the App Paths key; with an empty
        // program the key is left out.
        if (!wordPadProgram.isEmpty())
            text += "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WORDPAD.EXE]\n"
                    "@=\"" +
                    wordPadProgram.toUtf8() + "\"\n";
        // Each call rewrites machine.ini, so only the latest install is in effect.
        use(temp_.write(QStringLiteral("machine.ini"), text));
    }
    void use(const QString& machineFile) {
        // Uses user.ini in the temporary folder as the user file, plus the given machine file.
        setRegistryLocations({temp_.path(QStringLiteral("user.ini")), {machineFile}});
    }

private:
    const TempDir& temp_;
    // Captured at construction, before any test changes the registry locations.
    RegistryLocations previous_ = registryLocations();
};

// The control block of a test converter variant: a file mapped both here and in the
// converter host that loads the variant, found there through the environment.
inline TestConverterControl* controlOf(const QString& path) {
    static std::map<QString, TestConverterControl*> blocks;
    // Computed once per process: a folder named after the process id. Its path is exported through
    // the environment, so a converter host started later finds the same files. A static object
    // removes the folder at exit.
    static const QByteArray dir = [] {
        QByteArray d = QFile::encodeName(QDir::tempPath()) + "/nib-test-converter-" +
                       QByteArray::number(qint64(getpid()));
        mkdir(d.constData(), 0700);
        setenv(TEST_CONVERTER_CONTROL_DIR, d.constData(), 1);
        static const struct Cleanup {
            QByteArray folder;
            ~Cleanup() { QDir(QFile::decodeName(folder)).removeRecursively(); }
        } cleanup{d};
        return d;
    }();
    // For a library named nib_test_converter_full.so the variant is full. A path without that
    // prefix, such as broken.so, gives an empty variant and no block.
    const QString variant =
        QFileInfo(path).completeBaseName().section(QStringLiteral("nib_test_converter_"), 1);
    if (variant.isEmpty()) return nullptr;
    // Each variant is mapped only once, and its pointer is reused after that.
    if (auto it = blocks.find(variant); it != blocks.end()) return it->second;
    const QByteArray file = dir + "/" + QFile::encodeName(variant) + ".ctl";
    const int fd = open(file.constData(), O_RDWR | O_CREAT, 0600);
    // The file is sized to the control struct before it is mapped.
    if (fd < 0 || ftruncate(fd, sizeof(TestConverterControl)) != 0) return nullptr;
    void* p =
        mmap(nullptr, sizeof(TestConverterControl), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Closing the descriptor leaves the shared mapping in place.
    close(fd);
    // Failures return nullptr without being cached, so a later call tries again.
    if (p == MAP_FAILED) return nullptr;
    return blocks[variant] = static_cast<TestConverterControl*>(p);
}

// Sets results back to success.
inline TestConverterControl* resetControl(const QString& path) {
    TestConverterControl* c = controlOf(path);
    // The block is overwritten in place, so a converter host that has it mapped sees the reset.
    if (c) *c = TestConverterControl{1, 1, 0, 0, 0, {}, {}, {}, 0, 0, 0};
    return c;
}

} // namespace nib::test
