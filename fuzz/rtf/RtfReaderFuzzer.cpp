// Feeds arbitrary bytes to the RTF reader, then writes and re-reads what it built:
// neither may crash, hang or read out of bounds.
#include "richedit/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs that do not start as RTF are only the plain-text path: make most of them RTF.
    QByteArray bytes("{\\rtf1 ");
    bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    nib::readRtf(bytes, doc);
    const QByteArray written = nib::writeRtf(doc);
    QTextDocument again;
    nib::readRtf(written, again);
    return 0;
}
