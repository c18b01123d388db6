// The OpenDocument package reader on arbitrary bytes: refused or read, never a crash, a hang
// or an expansion past its bound.
#include "converters/plugins/odt/OdtReader.h"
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
    nib::convkit::isOdtPackage(package);
    QTextDocument document;
    if (nib::convkit::readOdt(package, document)) nib::writeRtf(document);
    return 0;
}
