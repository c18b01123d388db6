// nibtool html: the editor's document model of a file, as HTML, to inspect what was read.
#include "Commands.h"
#include "DocumentInput.h"
#include "FileIo.h"

#include <QTextDocument>

namespace nibtool {
namespace {

// Takes exactly two operands after the shared document options, input and output. The document
// model is read as the editor reads it, and its HTML is written as UTF-8 bytes.
int runHtml(const Args& args) {
    const DocumentArgs a = parseDocumentArgs(args);
    if (a.operands.size() != 2) return fail("usage: nibtool html [--password-file F] IN OUT");
    QTextDocument doc;
    loadDocumentInput(doc, a.operands[0], a.passwordFile);
    const QByteArray html = doc.toHtml().toUtf8();
    writeFile(a.operands[1], std::span(reinterpret_cast<const std::uint8_t*>(html.constData()),
                                       static_cast<std::size_t>(html.size())));
    return 0;
}

// Built at startup, before main, from the command's name, its help text and its handler.
const CommandRegistrar registrar({"html",
                                  "  nibtool html [--password-file F] IN OUT\n"
                                  "                                   write the document model "
                                  "read from a file as HTML\n",
                                  runHtml});

} // namespace
} // namespace nibtool
