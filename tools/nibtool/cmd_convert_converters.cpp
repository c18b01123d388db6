/*
 * Finds the registered import or export converter for a file extension and runs it, turning a
 * foreign file into RTF or RTF into a foreign file. useEditorConverterRegistry adds the editor's
 * registry files to the locations the lookups read, so it belongs before them. Each failed
 * conversion becomes a std::runtime_error.
 */
#include "cmd_convert_converters.h"

#include "converters/ConverterDiscovery.h"
#include "converters/ConverterGlue.h"
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace nibtool {

namespace {

std::optional<QString> converterFor(nib::ConverterDirection direction, QString extension) {
    // One leading dot is dropped and case is ignored, so ".ODT" matches a converter listing "doc
    // odt"; the first match in registry order wins.
    if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
    if (extension.isEmpty()) return std::nullopt;
    for (const nib::RegisteredConverter& c :
         nib::readRegisteredConverters(direction, nib::ConverterValues::NameAndExtensions))
        for (const QString& e : c.extensions.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (e.compare(extension, Qt::CaseInsensitive) == 0) return c.name;
    return std::nullopt;
}

[[noreturn]] void failWith(const nib::ConversionResult& r) {
    // A cancelled conversion gets a fixed message instead of the result's own.
    throw std::runtime_error(
        (r.cancelled ? QStringLiteral("la conversion a été annulée") : r.message).toStdString());
}

} // namespace

void useEditorConverterRegistry() {
    nib::RegistryLocations where = nib::defaultRegistryLocations();
    // nibtool is installed apart from the editor, whose folder holds the registry of the
    // converters shipped with it.
    for (const char* folder : {
#ifdef NIB_EDITOR_DIR_BUILT
             NIB_EDITOR_DIR_BUILT,
#endif
#ifdef NIB_EDITOR_DIR_INSTALLED
             NIB_EDITOR_DIR_INSTALLED,
#endif
         }) {
        const QString file =
            QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("registry.ini"));
        // The check keeps the same file from being listed twice when both folders are the same.
        if (!where.localMachineFiles.contains(file)) where.localMachineFiles << file;
    }
    nib::setRegistryLocations(where);
}

std::optional<QString> importConverterFor(const QString& extension) {
    return converterFor(nib::ConverterDirection::Import, extension);
}

std::optional<QString> exportConverterFor(const QString& extension) {
    return converterFor(nib::ConverterDirection::Export, extension);
}

QByteArray importThroughConverter(const QString& path, const QString& converterName) {
    // A fresh host call is made for each conversion, and a result that is not ok is thrown.
    nib::ConverterHostCall call;
    nib::ConversionResult r = nib::ImportFileToRtf(path, converterName, call);
    if (!r.ok) failWith(r);
    return r.rtf;
}

void exportThroughConverter(const QByteArray& rtf, const QString& path,
                            const QString& converterName) {
    nib::ConverterHostCall call;
    const nib::ConversionResult r = nib::ExportRtfToFile(rtf, path, converterName, call);
    if (!r.ok) failWith(r);
}

} // namespace nibtool
