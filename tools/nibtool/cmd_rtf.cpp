// nibtool rtf: reads a file as the editor does and writes it back as RTF.
#include "Commands.h"
#include "DocumentInput.h"
#include "FileIo.h"

#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace nibtool {
namespace {

// Same shape as html: exactly an input and an output after the shared options. The document is
// read as the editor reads it, and nib::writeRtf's bytes are written unchanged.
int runRtf(const Args& args) {
    const DocumentArgs a = parseDocumentArgs(args);
    if (a.operands.size() != 2) return fail("usage: nibtool rtf [--password-file F] IN OUT");
    QTextDocument doc;
    loadDocumentInput(doc, a.operands[0], a.passwordFile);
    const QByteArray rtf = nib::writeRtf(doc);
    writeFile(a.operands[1], std::span(reinterpret_cast<const std::uint8_t*>(rtf.constData()),
                                       static_cast<std::size_t>(rtf.size())));
    return 0;
}

// Registers the rtf command with its help text and handler at startup, before main.
const CommandRegistrar registrar({"rtf",
                                  "  nibtool rtf [--password-file F] IN OUT\n"
                                  "                                   read a file and write it "
                                  "back as RTF\n",
                                  runRtf});

} // namespace
} // namespace nibtool
