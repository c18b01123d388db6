// nibtool text: the plain text the editor shows for a file.
#include "Commands.h"
#include "FileIo.h"

#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"

#include <QTextDocument>

#include <iostream>

namespace nibtool {
namespace {

int runText(const Args& args) {
    if (args.size() != 1) return fail("usage: nibtool text FILE");
    const std::vector<std::uint8_t> bytes = readFile(args[0]);
    QTextDocument doc;
    nib::readDocumentBytes(doc, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray text = nib::encodeTextFile(nib::documentDisplayText(doc));
    std::cout.write(text.constData(), text.size());
    std::cout << '\n';
    return 0;
}

const CommandRegistrar registrar({"text",
                                  "  nibtool text FILE                print the text the editor "
                                  "reads from a file\n",
                                  runText});

} // namespace
} // namespace nibtool
