#pragma once
// The registry the program reads and writes, kept in ini-style files (see RegistryText.h):
// - current user: one file in the user's configuration folder, read and written;
// - local machine: read only, a system file merged with one beside the executable
//   (where a value is in both, the system file's wins).
//
//   Registry hklm(RegistryRoot::LocalMachine);
//   for (const QString& s : hklm.subKeyNames("SOFTWARE\\...\\Import"))
//       if (auto name = hklm.readString(path + "\\" + s, "Name")) ...
//
//   Registry hkcu(RegistryRoot::CurrentUser);
//   hkcu.writeBinary("RichPrint.Settings\\Marges", "MarginLeft", bytes); // saved at once

#include "platform/Errors.h"
#include "platform/RegistryText.h"

#include <QStringList>

#include <optional>

namespace nib {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Where the hives live. Tests point them at temporary files.
struct RegistryLocations {
    QString currentUserFile;
    QStringList localMachineFiles; // merged in order: an earlier file's values win
};

// ~/.config/nib/registry.ini; /etc/nib/registry.ini, then registry.ini beside the executable.
RegistryLocations defaultRegistryLocations();
const RegistryLocations& registryLocations();
// Returns the locations used before.
RegistryLocations setRegistryLocations(RegistryLocations locations);

// A registry operation that failed (a write to the read-only hive, a file not written).
class RegistryError : public NibError {
public:
    using NibError::NibError;
};

// A hive as its files held it when opened: open one for each use to see changes
// made by others since.
class Registry {
public:
    explicit Registry(RegistryRoot root);
    Registry(RegistryRoot root, const RegistryLocations& locations);

    RegistryRoot root() const { return root_; }
    bool keyExists(const QString& path) const;
    // Names of the immediate subkeys, in the order the files list them.
    QStringList subKeyNames(const QString& path) const;
    QStringList valueNames(const QString& path) const;
    bool valueExists(const QString& path, const QString& name) const;
    std::optional<RegistryValue> value(const QString& path, const QString& name) const;
    // nullopt when the value is missing or of another type.
    std::optional<QString> readString(const QString& path, const QString& name) const;
    std::optional<QByteArray> readBinary(const QString& path, const QString& name) const;

    // Current user only; each change is written to the file at once (atomically).
    // Throws RegistryError on the local machine hive or when the file cannot be written.
    void createKey(const QString& path);
    void writeString(const QString& path, const QString& name, const QString& text);
    void writeBinary(const QString& path, const QString& name, const QByteArray& bytes);
    void writeValue(const QString& path, const QString& name, const RegistryValue& value);

private:
    void save() const;
    void requireWritable() const;

    RegistryRoot root_;
    QString file_; // where changes are saved; empty for the read-only hive
    RegistryTree tree_;
};

} // namespace nib
