// nibtool rtf: reads a file as the editor does and writes it back as RTF.
#include "Commands.h"
#include "FileIo.h"

#include "richedit/DocumentBytes.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace nibtool {
namespace {

int runRtf(const Args& args) {
    if (args.size() != 2) return fail("usage: nibtool rtf IN OUT");
    const std::vector<std::uint8_t> bytes = readFile(args[0]);
    QTextDocument doc;
    nib::readDocumentBytes(doc, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray rtf = nib::writeRtf(doc);
    writeFile(args[1], std::span(reinterpret_cast<const std::uint8_t*>(rtf.constData()),
                                 static_cast<std::size_t>(rtf.size())));
    return 0;
}

const CommandRegistrar registrar({"rtf",
                                  "  nibtool rtf IN OUT               read a file and write it "
                                  "back as RTF\n",
                                  runRtf});

} // namespace
} // namespace nibtool
