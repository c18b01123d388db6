// The Word package reader on arbitrary bytes: refused or read, never a crash, a hang
// or an expansion past its bound.
#include "converters/plugins/docx/DocxReader.h"
#include "fuzz/converters/FuzzApplication.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray package(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    nib::convkit::isDocxPackage(package);
    QTextDocument document;
    if (nib::convkit::readDocx(package, document)) nib::writeRtf(document);
    return 0;
}
