/*
 * Finds the text converters a user can choose. It reads the registered converters of one direction
 * from the machine registry, adds the two WordPad converter files when they exist, and turns the
 * result into display names, a dialog filter or a library path. converterEntries, converterNames,
 * converterFilter and resolveConverterPath work only on values already read. BuildConverterFilter,
 * BuildConverterList and ConverterPathOfName read the registry again on each call and pass what
 * they read to those functions. A chosen display name is turned back into a path by
 * resolveConverterPath, so the names built here must match the tests it makes.
 */
#include "converters/ConverterDiscovery.h"

#include "platform/RegistryStore.h"

#include <QFileInfo>

namespace nib {

namespace {

const QString WindowsWrite = QStringLiteral("Windows Write");
const QString Word6 = QStringLiteral("Word 6.0/95");
const QString Word95ViaWordPad = QStringLiteral("Word 95 via WordPad");
const QString WordPadKey =
    QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WORDPAD.EXE");

// This is a substring test, not an equality test, so any registered name that contains the part
// counts as a match.
bool anyNameContains(const QStringList& names, const QString& part) {
    for (const QString& n : names)
        if (n.contains(part)) return true;
    return false;
}

// One dialog entry: the name shown and its file pattern.
struct Entry {
    QString name;
    QString pattern;
};

// The dialog's entries in order: the registered converters, then the WordPad ones put in
// front. The filter and the name list are both made from these, so they always agree.
std::vector<Entry> converterEntries(const std::vector<RegisteredConverter>& registered,
                                    const WordPadConverters& wordPad) {
    std::vector<Entry> entries;
    QStringList names;
    for (const RegisteredConverter& c : registered) {
        entries.push_back({c.name, converterPattern(c.extensions)});
        names << c.name;
    }
    // Without a WordPad folder neither WordPad file can be found, so only the registered entries
    // appear.
    if (wordPad.folder.isEmpty()) return entries;
    // Both WordPad entries go to the front, and Word 6 is inserted after Write. When both apply,
    // the order is the Word 6 entry, then Write, then the registered converters.
    if (wordPad.write && !anyNameContains(names, WindowsWrite))
        entries.insert(entries.begin(), {WindowsWrite, QStringLiteral("*.wri")});
    // If a registered name already contains "Word 6.0/95", the WordPad entry is named "Word 95 via
    // WordPad" so the two differ. resolveConverterPath maps that name back to the Word 6 file
    // through its "WordPad" test.
    if (wordPad.word6)
        entries.insert(entries.begin(), {anyNameContains(names, Word6) ? Word95ViaWordPad : Word6,
                                         QStringLiteral("*.doc")});
    return entries;
}

} // namespace

QString directionKeyName(ConverterDirection direction) {
    return direction == ConverterDirection::Import ? QStringLiteral("Import")
                                                   : QStringLiteral("Export");
}

QString convertersKey(ConverterDirection direction) {
    return QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\") +
           directionKeyName(direction);
}

// Only spaces count as separators. An empty extensions string gives "*.".
QString converterPattern(const QString& extensions) {
    return QStringLiteral("*.") +
           QString(extensions).replace(QLatin1Char(' '), QStringLiteral(";*."));
}

QStringList converterNames(const std::vector<RegisteredConverter>& registered,
                           const WordPadConverters& wordPad) {
    QStringList names;
    for (const Entry& e : converterEntries(registered, wordPad))
        names << e.name;
    return names;
}

// The name and its pattern are joined by the same "|" as the pairs, so the parts alternate, as in
// "Word 6.0/95|*.doc|Windows Write|*.wri".
QString converterFilter(const std::vector<RegisteredConverter>& registered,
                        const WordPadConverters& wordPad) {
    QStringList pairs;
    for (const Entry& e : converterEntries(registered, wordPad))
        pairs << e.name + QLatin1Char('|') + e.pattern;
    return pairs.join(QLatin1Char('|'));
}

QString resolveConverterPath(const std::vector<RegisteredConverter>& registered,
                             const QString& name, const QString& wordPadFolder) {
    // The loop does not stop at the first match, which is how the last registered converter with a
    // given name wins.
    QString path;
    for (const RegisteredConverter& c : registered)
        if (c.name == name) path = c.path;
    // A bare file name would send the library loader searching; no folder, no converter.
    if (!path.isEmpty() || wordPadFolder.isEmpty()) return path;
    // The order of the tests matters. "Word 95 via WordPad" contains neither "Word 6.0/95" nor
    // "Windows Write", so it reaches the "WordPad" test and gets the Word 6 file.
    if (name.contains(Word6)) return wordPadFolder + WordPadWord6File;
    if (name.contains(WindowsWrite)) return wordPadFolder + WordPadWriteFile;
    if (name.contains(QStringLiteral("WordPad"))) return wordPadFolder + WordPadWord6File;
    return {};
}

std::vector<RegisteredConverter> readRegisteredConverters(ConverterDirection direction,
                                                          ConverterValues needed) {
    const Registry hklm(RegistryRoot::LocalMachine);
    const QString key = convertersKey(direction);
    // Only the value the caller needs is read: Path when resolving a name, Extensions for the
    // dialog. The other field stays empty.
    const QString second = needed == ConverterValues::NameAndPath ? QStringLiteral("Path")
                                                                  : QStringLiteral("Extensions");
    // A missing value reads as empty; one of another type makes the converter unreadable.
    auto read = [&](const QString& subkey, const QString& value) -> std::optional<QString> {
        if (!hklm.valueExists(subkey, value)) return QString();
        return hklm.readString(subkey, value);
    };
    std::vector<RegisteredConverter> converters;
    // Subkeys are visited in the registry's enumeration order, and that order becomes the order of
    // the dialog.
    for (const QString& s : hklm.subKeyNames(key)) {
        const QString subkey = key + QLatin1Char('\\') + s;
        const auto name = read(subkey, QStringLiteral("Name"));
        const auto other = read(subkey, second);
        // An empty value is accepted, so a converter with no Name value is still listed, with an
        // empty name.
        if (!name || !other) continue;
        RegisteredConverter c;
        c.name = *name;
        (needed == ConverterValues::NameAndPath ? c.path : c.extensions) = *other;
        converters.push_back(c);
    }
    return converters;
}

// Reads the value with the empty name from the App Paths key and keeps everything up to and
// including the last '/'. A value ending ".../Accessories/WORDPAD.EXE" gives ".../Accessories/". A
// value with no '/' gives empty, which turns off both WordPad converters.
QString GetWordPadPath() {
    const auto program = Registry(RegistryRoot::LocalMachine).readString(WordPadKey, QString());
    if (!program) return {};
    const qsizetype slash = program->lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : program->left(slash + 1);
}

WordPadConverters findWordPadConverters() {
    WordPadConverters w;
    w.folder = GetWordPadPath();
    // The files are checked only when a folder was found, so without one both flags stay false.
    if (!w.folder.isEmpty()) {
        w.write = QFileInfo::exists(w.folder + WordPadWriteFile);
        w.word6 = QFileInfo::exists(w.folder + WordPadWord6File);
    }
    return w;
}

QString BuildConverterFilter(ConverterDirection direction) {
    return converterFilter(readRegisteredConverters(direction, ConverterValues::NameAndExtensions),
                           findWordPadConverters());
}

bool BuildConverterList(ConverterDirection direction, QStringList* list) {
    // A null list returns false before the registry is read.
    if (!list) return false;
    *list = converterNames(readRegisteredConverters(direction, ConverterValues::NameAndExtensions),
                           findWordPadConverters());
    return true;
}

// Reads Path values where the list reads Extensions, so a converter whose Path is not a string can
// appear in the list and still resolve to nothing.
QString ConverterPathOfName(const QString& name, ConverterDirection direction) {
    return resolveConverterPath(readRegisteredConverters(direction, ConverterValues::NameAndPath),
                                name, GetWordPadPath());
}

} // namespace nib
