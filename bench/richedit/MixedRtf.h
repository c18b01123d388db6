#pragma once
// A large RTF document of mixed formatting, as a word processor would write it: fonts,
// sizes, styles, colours, accents and non-Latin text, lists, tables, links and pictures.

#include <QByteArray>

namespace nib::bench {

// At least minBytes long; the same bytes for the same size.
QByteArray mixedRtf(qsizetype minBytes);

} // namespace nib::bench
