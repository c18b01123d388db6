#pragma once
// The Windows profile format held in memory: "[section]" headers and "key=value" lines.
// Sections and keys match without regard to case; the first match wins. Lines the
// program does not touch (comments, unknown keys, blank lines) are kept as they are.

#include <QString>
#include <QStringList>

#include <optional>

namespace nib {

class ProfileText {
public:
    explicit ProfileText(const QString& text = {});

    // The value of a key, trimmed and without surrounding quotes; nullopt when missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The "key=value" lines of a section, trimmed, in the file's order.
    QStringList sectionEntries(const QString& section) const;

    // Replaces the key's line, or adds it at the end of its section (made when missing).
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes the section's header and every line up to the next section.
    void eraseSection(const QString& section);

    QString text() const;

private:
    int findSection(const QString& section) const; // header line, or -1
    int sectionEnd(int header) const;              // first line after the section
    int findKey(int header, const QString& key) const;

    QStringList lines_;
};

// Reads an integer the profile way: decimal, optionally negative, or hexadecimal after
// "0x"/"0X" (taken as a 32-bit pattern); anything else gives the default.
int parseProfileInteger(const QString& text, int defaultValue);

} // namespace nib
