#pragma once
// A machine registry of test converters in a temporary folder, and the test converter's
// control block.

#include "converters/ConverterDiscovery.h"
#include "platform/RegistryStore.h"
#include "tests/converters/plugin/TestConverterControl.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <dlfcn.h>

#include <vector>

namespace nib::test {

struct ConverterEntry {
    QString subkey;
    QString name;
    QString path;
    QString extensions = QStringLiteral("tst");
};

// Writes the entries under the direction's key and makes the file the machine registry
// for the fixture's lifetime.
class TestRegistry {
public:
    explicit TestRegistry(const TempDir& temp) : temp_(temp) {}
    ~TestRegistry() { setRegistryLocations(previous_); }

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
        if (!wordPadProgram.isEmpty())
            text += "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WORDPAD.EXE]\n"
                    "@=\"" +
                    wordPadProgram.toUtf8() + "\"\n";
        use(temp_.write(QStringLiteral("machine.ini"), text));
    }
    void use(const QString& machineFile) {
        setRegistryLocations({temp_.path(QStringLiteral("user.ini")), {machineFile}});
    }

private:
    const TempDir& temp_;
    RegistryLocations previous_ = registryLocations();
};

// The control block of a test converter. The tests hold their own reference to the library,
// so that it stays mapped, and its block the same, while the editor loads and unloads it.
inline TestConverterControl* controlOf(const QString& path) {
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
    auto fn = library ? reinterpret_cast<PFN_TestConverterControl>(
                            dlsym(library, "TestConverterControlBlock"))
                      : nullptr;
    return fn ? fn() : nullptr;
}

// Sets results back to success.
inline TestConverterControl* resetControl(const QString& path) {
    TestConverterControl* c = controlOf(path);
    if (c) *c = TestConverterControl{1, 1, 0, 0, {}, {}, {}, 0, 0, 0};
    return c;
}

} // namespace nib::test
