#include "platform/ProfileFile.h"

#include "platform/Errors.h"
#include "platform/ProfileText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace nib {

namespace {

// The file is UTF-8; a file written by hand in an 8-bit code page still reads.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

ProfileText ProfileFile::load() const {
    // Anything but a regular file within the bound (a FIFO, a device, a huge file) reads as
    // a missing file: the defaults, at once.
    const std::optional<QByteArray> bytes = readRegularFile(path_, maxFileSize);
    return bytes ? ProfileText(decode(*bytes)) : ProfileText();
}

void ProfileFile::store(const ProfileText& text) {
    const auto refused = [this] {
        return NibError(QStringLiteral("Impossible d'écrire dans %1").arg(path_));
    };
    // A file its owner made read-only stays untouched, whoever runs the program: the
    // rename below would otherwise replace it.
    if (QFile::exists(path_) && !(QFile::permissions(path_) & QFileDevice::WriteOwner))
        throw refused();
    // Nor is a FIFO or a device put aside for a file of ours.
    if (QFileInfo::exists(path_) && !isRegularFile(path_)) throw refused();
    // Through a temporary file and a rename, so a failed write never leaves half a file.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.text().toUtf8()) < 0 || !file.commit())
        throw refused();
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    return load().value(section, key).value_or(defaultValue).left(maxStringLength);
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto v = load().value(section, key);
    return v ? parseProfileInteger(*v, defaultValue) : defaultValue;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList ProfileFile::readSectionEntries(const QString& section) const {
    return load().sectionEntries(section);
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    ProfileText text = load();
    text.setValue(section, key, value);
    store(text);
}

void ProfileFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::eraseSection(const QString& section) {
    ProfileText text = load();
    text.eraseSection(section);
    store(text);
}

} // namespace nib
