// nibtool html: the editor's document model of a file, as HTML, to inspect what was read.
#include "Commands.h"
#include "FileIo.h"

#include "richedit/DocumentBytes.h"

#include <QTextDocument>

namespace nibtool {
namespace {

int runHtml(const Args& args) {
    if (args.size() != 2) return fail("usage: nibtool html IN OUT");
    const std::vector<std::uint8_t> bytes = readFile(args[0]);
    QTextDocument doc;
    nib::readDocumentBytes(doc, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray html = doc.toHtml().toUtf8();
    writeFile(args[1], std::span(reinterpret_cast<const std::uint8_t*>(html.constData()),
                                 static_cast<std::size_t>(html.size())));
    return 0;
}

const CommandRegistrar registrar({"html",
                                  "  nibtool html IN OUT              write the document model "
                                  "read from a file as HTML\n",
                                  runHtml});

} // namespace
} // namespace nibtool
