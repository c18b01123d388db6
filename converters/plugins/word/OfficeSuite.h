#pragma once
// The office suite's headless converter, started as a program with an argument list.

#include "converters/ConverterApi.h"

#include <QString>

namespace nib::convkit {

// The suite's program, or empty when none is installed.
QString officeSuiteProgram();

// Converts input into outputFolder with the suite's --convert-to target (e.g. "rtf",
// "docx:MS Word 2007 XML"); output is the file written. fceHelperMissing without a suite.
FCE convertWithOfficeSuite(const QString& input, const QString& target, const QString& outputFolder,
                           const QString& workFolder, QString& output);

} // namespace nib::convkit
