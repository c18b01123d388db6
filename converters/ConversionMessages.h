#pragma once
// What the user is told when a conversion fails: always the file and the reason, in French.

#include "converters/ConverterApi.h"

#include <QString>

namespace nib {

// The reason for a converter's result code, in French.
QString converterErrorReason(FCE code);
QString converterNotFoundText(const QString& converterName);
QString converterNotLoadedText(const QString& path, const QString& reason);
// The library has no InitConverter32, or it refused to start.
QString converterNotStartedText(const QString& path, bool entryPointMissing);
QString wrongFormatText(const QString& fileName, const QString& converterName);
QString importFailedText(const QString& fileName, const QString& reason);
QString exportFailedText(const QString& fileName, const QString& reason);
// The converter lacks the direction's entry point.
QString cannotImportReason();
QString cannotExportReason();

} // namespace nib
