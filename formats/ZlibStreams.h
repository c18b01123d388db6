#pragma once
// Whole-buffer zlib compression: the ".rtc" form and the document carried by viewer
// executables.

#include <QByteArray>
#include <QByteArrayView>

namespace nib {

// One finished zlib stream of the whole source, level 9 (header 0x78 0xDA).
QByteArray DeflateStream(QByteArrayView source);

// The content of the zlib stream at the start of source; bytes after its end are
// ignored. Empty input gives empty output. Damaged, truncated or foreign data raises
// NibError("error").
QByteArray InflateStream(QByteArrayView source);

} // namespace nib
