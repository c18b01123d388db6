#pragma once
// nibtool convert's way to the foreign formats: the converters registered for the editor's
// Importer and Exporter, chosen by the file's extension and run in the converter host.

#include <QByteArray>
#include <QString>

#include <optional>

namespace nibtool {

// Makes the editor's registry of converters the one read, wherever nibtool runs from.
void useEditorConverterRegistry();

// The name of the first registered converter of the direction whose extensions hold the
// file's (".odt" or "odt"), or nullopt when none serves it.
std::optional<QString> importConverterFor(const QString& extension);
std::optional<QString> exportConverterFor(const QString& extension);

// The foreign file as RTF. Throws std::runtime_error naming the file and the reason.
QByteArray importThroughConverter(const QString& path, const QString& converterName);
void exportThroughConverter(const QByteArray& rtf, const QString& path,
                            const QString& converterName);

} // namespace nibtool
