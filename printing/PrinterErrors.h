#pragma once
// Errors of the printer and of the print engine; their English texts reach the error box.

#include "platform/Errors.h"

namespace nib {

class EPrinter : public NibError {
public:
    using NibError::NibError;
};

class ELinePrinter : public EPrinter {
public:
    using EPrinter::EPrinter;
};

} // namespace nib
