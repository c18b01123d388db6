// The Markdown importer on arbitrary bytes: it may refuse nothing, and must neither crash,
// hang nor read a file the page names outside a folder of its own.
#include "converters/plugins/markdown/MarkdownImport.h"
#include "fuzz/converters/FuzzApplication.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    nib::convkit::markdownToRtf(bytes, QDir::tempPath() + QStringLiteral("/nib-fuzz/page"));
    return 0;
}
