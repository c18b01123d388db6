#pragma once
// Loading a converter library and driving it: the import and export call sequences and the
// two callbacks through which the RTF crosses, 4096 bytes at a time. One converter is
// loaded at a time and one conversion runs at a time, on the user-interface thread.

#include "converters/ConverterApi.h"
#include "converters/ConverterDiscovery.h"

#include <QByteArray>
#include <QString>

class QLibrary;
class QWidget;

namespace nib {

class TRichEdit98;

inline constexpr int32_t TransferSize = 4096;

// Resolves the name and loads its library in place of the one loaded before. Null when no
// library was loaded; failure then says why, when it is given.
QLibrary* LoadConverter(const QString& converterName, ConverterDirection direction,
                        QString* failure = nullptr);
// Whether the loaded converter initialises and accepts the file; says so when it does not
// initialise.
bool CheckConverterFormat(const QString& fileName, QWidget* window = nullptr);
// Reads the foreign file into the editor, replacing its content.
bool ImportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor);
// Writes the editor's document to the foreign file; the editor's selection is kept.
bool ExportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor);

// The callbacks handed to the converter.
int32_t ImportRtfOut(int32_t count, int32_t percentDone);
int32_t ExportRtfIn(int32_t count, int32_t percentDone);

// The whole document as the editor streams it out in RTF.
QByteArray GetEditorRtf(const TRichEdit98& editor);

// Releases the loaded library; also done when the application ends.
void UnloadConverter();

} // namespace nib
