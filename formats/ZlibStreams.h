#pragma once
// Whole-buffer zlib compression: the ".rtc" form and the document carried by viewer
// executables.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace nib {

// One finished zlib stream of the whole source, level 9 (header 0x78 0xDA).
QByteArray DeflateStream(QByteArrayView source);

// The most a document may expand to: past it, a file is refused before its content is
// taken into memory.
constexpr qsizetype kMaxDocumentBytes = qsizetype(512) * 1024 * 1024;

// Why a document that would expand past kMaxDocumentBytes is refused.
QString documentTooLargeMessage();

// The content of the zlib stream at the start of source; bytes after its end are
// ignored. Empty input gives empty output. Damaged, truncated or foreign data raises
// NibError("error"); content longer than limit raises NibError(documentTooLargeMessage()),
// found by a first pass that only counts, so that memory is taken only for what fits.
QByteArray InflateStream(QByteArrayView source, qsizetype limit = kMaxDocumentBytes);

} // namespace nib
