#include "printing/MarginStore.h"

#include "platform/Errors.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>

#include <cstring>

namespace nib {

QByteArray encodeMargin(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

std::optional<double> decodeMargin(const QByteArray& bytes) {
    if (bytes.size() != 8) return std::nullopt;
    return qFromLittleEndian<double>(bytes.constData());
}

namespace {
const QString kGroup = QStringLiteral("RichPrint.Settings/Marges");

// Binary values are kept as "hex:" text so the file stays readable and exact.
class IniMarginStore : public MarginStore {
public:
    IniMarginStore()
        : settings_(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                        QStringLiteral("/registry.ini"),
                    QSettings::IniFormat) {}

    bool exists() const override {
        return settings_.childGroups().contains(QStringLiteral("RichPrint.Settings")) &&
               !keys().isEmpty();
    }
    std::optional<QByteArray> binary(const QString& name) const override {
        const auto text = string(name);
        if (!text || !text->startsWith(QLatin1String("hex:"))) return std::nullopt;
        return QByteArray::fromHex(text->mid(4).toLatin1());
    }
    std::optional<QString> string(const QString& name) const override {
        const QString key = kGroup + QLatin1Char('/') + name;
        if (!settings_.contains(key)) return std::nullopt;
        return settings_.value(key).toString();
    }
    void setBinary(const QString& name, const QByteArray& value) override {
        setString(name, QStringLiteral("hex:") + QString::fromLatin1(value.toHex()));
    }
    void setString(const QString& name, const QString& value) override {
        settings_.setValue(kGroup + QLatin1Char('/') + name, value);
        settings_.sync();
        if (settings_.status() != QSettings::NoError)
            throw NibError(QStringLiteral("Impossible d'écrire dans %1").arg(settings_.fileName()));
    }

private:
    QStringList keys() const {
        QSettings& s = const_cast<QSettings&>(settings_);
        s.beginGroup(kGroup);
        const QStringList k = s.childKeys();
        s.endGroup();
        return k;
    }
    QSettings settings_;
};
} // namespace

std::unique_ptr<MarginStore> userMarginStore() {
    return std::make_unique<IniMarginStore>();
}

} // namespace nib
