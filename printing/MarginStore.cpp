/*
 * Keeps margins between runs under the registry subkey "RichPrint.Settings\Marges" of the current
 * user, behind the MarginStore interface. encodeMargin and decodeMargin give a double its 8-byte
 * little-endian form for the binary values.
 */
#include "printing/MarginStore.h"

#include "platform/RegistryStore.h"

#include <QtEndian>

namespace nib {

QByteArray encodeMargin(double value) {
    QByteArray bytes(8, '\0');
    // Stored in little-endian order whatever the host's byte order.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

std::optional<double> decodeMargin(const QByteArray& bytes) {
    // Any length other than 8 is not a margin.
    if (bytes.size() != 8) return std::nullopt;
    return qFromLittleEndian<double>(bytes.constData());
}

namespace {
const QString kMarges = QStringLiteral("RichPrint.Settings\\Marges");

// The current user's registry hive, opened afresh for each use.
class RegistryMarginStore : public MarginStore {
public:
    bool exists() const override { return hive().keyExists(kMarges); }
    std::optional<QByteArray> binary(const QString& name) const override {
        return hive().readBinary(kMarges, name);
    }
    std::optional<QString> string(const QString& name) const override {
        return hive().readString(kMarges, name);
    }
    void setBinary(const QString& name, const QByteArray& value) override {
        hive().writeBinary(kMarges, name, value);
    }
    void setString(const QString& name, const QString& value) override {
        hive().writeString(kMarges, name, value);
    }

private:
    static Registry hive() { return Registry(RegistryRoot::CurrentUser); }
};
} // namespace

std::unique_ptr<MarginStore> userMarginStore() {
    return std::make_unique<RegistryMarginStore>();
}

} // namespace nib
