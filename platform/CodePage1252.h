#pragma once
// The Windows-1252 code page: the 8-bit character set documents were written in on the
// systems the program came from. Codes the code page leaves undefined map to the
// Unicode character of the same number, as Windows itself maps them.

#include <QChar>

namespace nib::cp1252 {

QChar toUnicode(unsigned char code);
// The code of c in the code page, or -1 when the code page cannot hold it.
int fromUnicode(QChar c);

} // namespace nib::cp1252
