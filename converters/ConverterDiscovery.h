#pragma once
// Finding the installed text converters: the registered ones of a direction and the two
// that the WordPad folder may hold. Pure string logic over the values read, then the
// functions that read them from the machine registry.

#include <QString>
#include <QStringList>

#include <vector>

namespace nib {

enum class ConverterDirection { Import, Export };

// "Import" or "Export": the subkey of the converters of that direction.
QString directionKeyName(ConverterDirection direction);

// The key of the registered converters of a direction.
QString convertersKey(ConverterDirection direction);

// One registered converter as read; a value that was missing reads as empty.
struct RegisteredConverter {
    QString name;
    QString path;
    QString extensions; // without dots, separated by single spaces
};

// The WordPad folder (with its trailing separator, or empty) and which of its two
// converter files exist there.
struct WordPadConverters {
    QString folder;
    bool write = false; // write32.wpc
    bool word6 = false; // mswd6_32.wpc
};

inline const QString WordPadWriteFile = QStringLiteral("write32.wpc");
inline const QString WordPadWord6File = QStringLiteral("mswd6_32.wpc");

// "doc dot" -> "*.doc;*.dot".
QString converterPattern(const QString& extensions);

// The display names, with the WordPad converters in front as they apply.
QStringList converterNames(const std::vector<RegisteredConverter>& registered,
                           const WordPadConverters& wordPad);
// The dialog filter: "Name|patterns" pairs joined by "|", in the order of converterNames.
QString converterFilter(const std::vector<RegisteredConverter>& registered,
                        const WordPadConverters& wordPad);
// The library of a chosen name; empty when none. The last registered match wins, then the
// WordPad names; without a WordPad folder those resolve to nothing.
QString resolveConverterPath(const std::vector<RegisteredConverter>& registered,
                             const QString& name, const QString& wordPadFolder);

// ---- Over the machine registry --------------------------------------------------------

enum class ConverterValues { NameAndExtensions, NameAndPath };

// The converters of a direction in enumeration order; one whose needed values are not
// strings is skipped.
std::vector<RegisteredConverter> readRegisteredConverters(ConverterDirection direction,
                                                          ConverterValues needed);
QString GetWordPadPath();
WordPadConverters findWordPadConverters();

QString BuildConverterFilter(ConverterDirection direction);
// Fills list with the names of the filter's entries; false when no list is given.
bool BuildConverterList(ConverterDirection direction, QStringList* list);
QString ConverterPathOfName(const QString& name, ConverterDirection direction);

} // namespace nib
