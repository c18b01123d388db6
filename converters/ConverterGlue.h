#pragma once
// Import and export through the text converters. Each conversion runs in the converter
// host, a process of its own (see ConverterHostClient.h), speaking the same calls and
// 4096-byte buffers over a pipe: a library that crashes, hangs or exhausts memory is
// reported, and the editor and its pages live on. A conversion that takes a while shows
// a progress window with a cancel button.

#include "converters/ConverterDiscovery.h"
#include "converters/ConverterHostClient.h"

#include <QByteArray>
#include <QString>

namespace nib {

class TRichEdit98;

// The outcome of a conversion driven without a window (nibtool): ok, or the message.
struct ConversionResult {
    bool ok = false;
    bool cancelled = false;
    QString message; // French: names the file and the reason
    QByteArray rtf;  // import
};

// The converter's library path for the name, or empty with the message.
QString ResolveConverter(const QString& converterName, ConverterDirection direction,
                         QString* failure);
// The conversions themselves, with nothing shown.
ConversionResult ImportFileToRtf(const QString& fileName, const QString& converterName,
                                 ConverterHostCall& call);
ConversionResult ExportRtfToFile(const QByteArray& rtf, const QString& fileName,
                                 const QString& converterName, ConverterHostCall& call);

// Reads the foreign file into the editor, replacing its content; says why when it fails.
bool ImportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor);
// Writes the editor's document to the foreign file; the editor's selection is kept.
bool ExportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor);

// The whole document as the editor streams it out in RTF.
QByteArray GetEditorRtf(const TRichEdit98& editor);

// Nothing stays loaded in the editor's process: kept for callers that release at exit.
void UnloadConverter();

} // namespace nib
