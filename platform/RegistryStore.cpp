/*
 * Loads a hive from its ini-style files into an in-memory RegistryTree when a Registry is built,
 * and answers every query from that tree. The current-user hive comes from one file, which each
 * write rewrites whole through a save file. The local-machine hive merges several files and has no
 * file to save to, so its writes throw. The file locations live in one process-wide static that
 * setRegistryLocations swaps and each new Registry reads.
 */
#include "platform/RegistryStore.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace nib {

namespace {

RegistryLocations& current() {
    // Initialised on the first call, so defaultRegistryLocations sees the application object if
    // one exists by then.
    static RegistryLocations locations = defaultRegistryLocations();
    return locations;
}

// Far beyond any real hive; anything but a regular file within it reads as missing, so
// that a FIFO or a device named as a hive cannot block or exhaust the program.
constexpr qint64 MaxHiveSize = 1024 * 1024;

RegistryTree loadFile(const QString& path) {
    // An empty path, like an unreadable file, gives an empty tree rather than an error.
    if (path.isEmpty()) return {};
    const std::optional<QByteArray> bytes = readRegularFile(path, MaxHiveSize);
    return bytes ? parseRegistryText(*bytes) : RegistryTree{};
}

bool isBelow(const QString& path, const QString& parent) {
    // An empty parent is the root, above every key. Otherwise path must be longer and have a
    // backslash right after the prefix: "A\B" is below "A" but "AB" is not. The comparison ignores
    // case and expects canonical paths, as the tree stores them.
    return parent.isEmpty() ||
           (path.size() > parent.size() && path[parent.size()] == QLatin1Char('\\') &&
            path.startsWith(parent, Qt::CaseInsensitive));
}

} // namespace

RegistryLocations defaultRegistryLocations() {
    RegistryLocations l;
    l.currentUserFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/nib/registry.ini");
    l.localMachineFiles << QStringLiteral("/etc/nib/registry.ini");
    // Without a QCoreApplication the executable's folder is unknown, so only the system file is
    // listed.
    if (QCoreApplication::instance())
        l.localMachineFiles << QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/registry.ini");
    return l;
}

const RegistryLocations& registryLocations() {
    return current();
}

RegistryLocations setRegistryLocations(RegistryLocations locations) {
    // Returns the old locations for tests to restore. A Registry made before keeps the tree it
    // loaded.
    std::swap(current(), locations);
    return locations;
}

Registry::Registry(RegistryRoot root) : Registry(root, registryLocations()) {}

Registry::Registry(RegistryRoot root, const RegistryLocations& locations) : root_(root) {
    if (root == RegistryRoot::CurrentUser) {
        file_ = locations.currentUserFile;
        tree_ = loadFile(file_);
        return;
    }
    for (const QString& path : locations.localMachineFiles)
        tree_.mergeMissing(loadFile(path));
}

bool Registry::keyExists(const QString& path) const {
    const QString p = canonicalKeyPath(path);
    // The root always exists.
    if (p.isEmpty()) return true;
    for (const RegistryKey& k : tree_.keys)
        if (k.path.compare(p, Qt::CaseInsensitive) == 0 || isBelow(k.path, p)) return true;
    return false;
}

QStringList Registry::subKeyNames(const QString& path) const {
    const QString p = canonicalKeyPath(path);
    QStringList names;
    for (const RegistryKey& k : tree_.keys) {
        if (!isBelow(k.path, p)) continue;
        // Intermediate keys exist through their descendants.
        const QString rest = p.isEmpty() ? k.path : k.path.mid(p.size() + 1);
        // Example: under "A", the stored keys "A\B\C" and "A\D" give the rests "B\C" and "D",
        // hence the names B and D. B appears even though "A\B" itself has no entry.
        const QString child = rest.section(QLatin1Char('\\'), 0, 0);
        // Names differing only in case count once, keeping the first spelling.
        if (!names.contains(child, Qt::CaseInsensitive)) names << child;
    }
    return names;
}

QStringList Registry::valueNames(const QString& path) const {
    QStringList names;
    // Only a key that is stored itself has values; an intermediate key gives an empty list.
    if (const RegistryKey* k = tree_.find(path))
        for (const auto& [name, v] : k->values)
            names << name;
    return names;
}

bool Registry::valueExists(const QString& path, const QString& name) const {
    return value(path, name).has_value();
}

std::optional<RegistryValue> Registry::value(const QString& path, const QString& name) const {
    if (const RegistryKey* k = tree_.find(path))
        if (const RegistryValue* v = findValue(*k, name)) return *v;
    return std::nullopt;
}

std::optional<QString> Registry::readString(const QString& path, const QString& name) const {
    const auto v = value(path, name);
    // A DWord value read as a string also gives nullopt.
    if (!v || v->type != RegistryValue::Type::String) return std::nullopt;
    return v->text;
}

std::optional<QByteArray> Registry::readBinary(const QString& path, const QString& name) const {
    const auto v = value(path, name);
    if (!v || v->type != RegistryValue::Type::Binary) return std::nullopt;
    return v->bytes;
}

void Registry::createKey(const QString& path) {
    requireWritable();
    // An existing key returns before save, so the file is not rewritten.
    if (tree_.find(path)) return;
    tree_.findOrAdd(path);
    save();
}

void Registry::writeString(const QString& path, const QString& name, const QString& text) {
    writeValue(path, name, RegistryValue::string(text));
}

void Registry::writeBinary(const QString& path, const QString& name, const QByteArray& bytes) {
    writeValue(path, name, RegistryValue::binary(bytes));
}

void Registry::writeValue(const QString& path, const QString& name, const RegistryValue& value) {
    requireWritable();
    // Rejects the root and any path made only of backslashes, since both canonicalise to empty.
    if (canonicalKeyPath(path).isEmpty())
        throw RegistryError(QStringLiteral("Clé de registre invalide"));
    setValue(tree_.findOrAdd(path), name, value);
    save();
}

void Registry::requireWritable() const {
    // An empty currentUserFile also makes the current-user hive read only.
    if (root_ != RegistryRoot::CurrentUser || file_.isEmpty())
        throw RegistryError(QStringLiteral("Le registre de la machine est en lecture seule"));
}

void Registry::save() const {
    // The hive's folder is made first, because the save file cannot be opened in a folder that
    // does not exist.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSaveFile f(file_);
    // QSaveFile writes to a temporary file, and commit replaces the hive only when everything
    // succeeded, so a failure leaves the previous file intact.
    if (!f.open(QIODevice::WriteOnly) || f.write(serializeRegistry(tree_)) < 0 || !f.commit())
        throw RegistryError(QStringLiteral("Impossible d'écrire dans le registre\n%1").arg(file_));
}

} // namespace nib
