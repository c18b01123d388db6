// nibtool text: the plain text the editor shows for a file.
#include "Commands.h"
#include "FileIo.h"

#include "DocumentInput.h"

#include "richedit/PlainText.h"

#include <QTextDocument>

#include <iostream>

namespace nibtool {
namespace {

int runText(const Args& args) {
    const DocumentArgs a = parseDocumentArgs(args);
    if (a.operands.size() != 1) return fail("usage: nibtool text [--password-file F] FILE");
    QTextDocument doc;
    loadDocumentInput(doc, a.operands[0], a.passwordFile);
    const QByteArray text = nib::documentTextOutput(doc);
    std::cout.write(text.constData(), text.size());
    return std::cout.flush() ? 0 : 1;
}

const CommandRegistrar registrar({"text",
                                  "  nibtool text [--password-file F] FILE\n"
                                  "                                   print the text the editor "
                                  "reads from a file\n",
                                  runText});

} // namespace
} // namespace nibtool
