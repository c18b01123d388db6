#pragma once
// What the user is told when a conversion fails.

#include "converters/ConverterApi.h"

#include <QString>

namespace nib {

// The texts the converter commands have always shown, kept word for word.
inline const QString InitFailedText = QStringLiteral("Please report: InitConverter failed");
inline const QString WrongFormatText = QStringLiteral("Not the correct file format");
inline const QString CannotExportText = QStringLiteral("Coult not export document");

// The reason for a converter's result code, in French.
QString converterErrorReason(FCE code);
QString converterNotFoundText(const QString& converterName);
QString converterNotLoadedText(const QString& path, const QString& reason);
QString importFailedText(const QString& fileName, const QString& reason);
QString exportFailedText(const QString& fileName, const QString& reason);

} // namespace nib
