#pragma once
// Where the engine keeps margins between runs when asked to: the key "RichPrint.Settings",
// subkey "Marges", of the user's settings store.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace nib {

class MarginStore {
public:
    virtual ~MarginStore() = default;
    // True when the subkey exists.
    virtual bool exists() const = 0;
    virtual std::optional<QByteArray> binary(const QString& name) const = 0;
    virtual std::optional<QString> string(const QString& name) const = 0;
    // Writes create the key and subkey as needed; a refused write raises an error.
    virtual void setBinary(const QString& name, const QByteArray& value) = 0;
    virtual void setString(const QString& name, const QString& value) = 0;
};

// The current user's registry.
std::unique_ptr<MarginStore> userMarginStore();

// A double as the store keeps it: 8 bytes, IEEE 754, little-endian.
QByteArray encodeMargin(double value);
std::optional<double> decodeMargin(const QByteArray& bytes);

} // namespace nib
