#pragma once
// A settings file in the Windows profile format. Every read and every write goes to
// the file at once, as the profile functions do; the file is made on the first write.
// A write the system refuses raises NibError "Impossible d'écrire dans <path>".

#include <QString>
#include <QStringList>

namespace nib {

class ProfileText;

class ProfileFile {
public:
    explicit ProfileFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // Strings are read up to 2047 characters; a present but empty key reads as empty.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // The section's "key=value" lines, in the file's order.
    QStringList readSectionEntries(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);

    static constexpr int maxStringLength = 2047;
    // A larger file is not a settings file of ours: it reads as missing.
    static constexpr qint64 maxFileSize = 1024 * 1024;

private:
    ProfileText load() const;
    void store(const ProfileText& text);

    QString path_;
};

} // namespace nib
