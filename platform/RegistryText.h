#pragma once
// The registry's file form: ini-style sections named by key path, typed values.
//
//   [RichPrint.Settings\Marges]
//   "CodeMeasurement"="1"
//   "MarginLeft"=hex:00,00,00,00,00,00,f0,3f
//   "Count"=dword:0000000a
//   @="the key's default value"
//
// Key paths and value names compare without regard to case, as the registry does.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <vector>

namespace nib {

struct RegistryValue {
    enum class Type { String, Binary, DWord };
    Type type = Type::String;
    QString text;       // String
    QByteArray bytes;   // Binary
    quint32 number = 0; // DWord

    static RegistryValue string(const QString& s) { return {Type::String, s, {}, 0}; }
    static RegistryValue binary(const QByteArray& b) { return {Type::Binary, {}, b, 0}; }
    static RegistryValue dword(quint32 n) { return {Type::DWord, {}, {}, n}; }
    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
    QString path; // canonical: no leading, trailing or doubled backslashes
    std::vector<std::pair<QString, RegistryValue>> values; // "" is the default value
};

// Keys in file order; a key appears once.
struct RegistryTree {
    std::deque<RegistryKey> keys; // references stay valid as keys are added

    const RegistryKey* find(const QString& path) const;
    RegistryKey& findOrAdd(const QString& path);
    // Adds the keys and values of other that this tree does not hold yet.
    void mergeMissing(const RegistryTree& other);

private:
    // Key positions by case-folded path, so that a file of many keys loads in linear time;
    // rebuilt whenever keys were added behind its back.
    mutable QHash<QString, qsizetype> index_;
    const RegistryKey* indexed(const QString& canonicalPath) const;
};

// "\A\\B\" -> "A\B": how a path given by a caller is looked up.
QString canonicalKeyPath(const QString& path);

// Lines that do not parse are skipped: a damaged file loses only those lines.
RegistryTree parseRegistryText(const QByteArray& text);
QByteArray serializeRegistry(const RegistryTree& tree);

const RegistryValue* findValue(const RegistryKey& key, const QString& name);
void setValue(RegistryKey& key, const QString& name, const RegistryValue& value);

} // namespace nib
