// nibtool convert: one document form to another, chosen by the files' extensions, with
// the editor's own readers and writers.
#include "Commands.h"
#include "DocumentInput.h"
#include "Password.h"

#include "container/TZnStreams.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/ProtectedDocument.h"
#include "richedit/DocumentBytes.h"
#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QFileInfo>
#include <QTextDocument>

#include <optional>
#include <stdexcept>

namespace nibtool {
namespace {

struct Options {
    std::vector<std::string> operands;
    std::optional<std::string> passwordFile;    // the input's, and the output's by default
    std::optional<std::string> newPasswordFile; // the output's
};

QString extensionOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

Options parseOptions(const Args& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--password-file" || a == "--new-password-file") {
            if (++i == args.size()) throw std::runtime_error(a + " needs a file name");
            (a == "--password-file" ? o.passwordFile : o.newPasswordFile) = args[i];
        } else if (a.starts_with("--")) {
            throw std::runtime_error("unknown option '" + a + "'");
        } else {
            o.operands.push_back(a);
        }
    }
    return o;
}

nib::DocumentForm formOfOutput(const QString& path) {
    const QString extension = extensionOf(path);
    if (extension == QLatin1String(".exe")) return nib::DocumentForm::Exe;
    return nib::saveFormOfExtension(extension);
}

int runConvert(const Args& args) {
    const Options o = parseOptions(args);
    if (o.operands.size() != 2)
        return fail("usage: nibtool convert [--password-file F] [--new-password-file F] IN OUT");
    const QString out = QString::fromStdString(o.operands[1]);

    const QByteArray content = readDocumentInput(o.operands[0], o.passwordFile);
    std::optional<QTextDocument> doc;
    auto document = [&]() -> QTextDocument& {
        if (!doc) {
            doc.emplace();
            nib::readDocumentBytes(*doc, content);
        }
        return *doc;
    };
    // RTF travels unchanged between the rich forms; plain text is written as RTF.
    const nib::DocumentSource source{
        [&] { return nib::isRtf(content) ? content : nib::writeRtf(document()); },
        [&] { return nib::encodeTextFile(nib::documentPlainText(document())); }};

    const nib::DocumentForm form = formOfOutput(out);
    QByteArray bytes;
    if (form == nib::DocumentForm::Nib) {
        nib::TZnStreams container;
        const std::string key =
            readPasswordKey({o.newPasswordFile ? o.newPasswordFile : o.passwordFile, true});
        if (!nib::usableKey(key))
            throw std::runtime_error("this password cannot be used as a key; choose another");
        bytes = nib::protectedDocumentBytes(container, source.rtf(), key);
    } else {
        bytes = nib::encodeDocument(form, source);
    }
    nib::writeFileAtomically(out, bytes, form == nib::DocumentForm::Exe);
    return 0;
}

const CommandRegistrar registrar(
    {"convert",
     "  nibtool convert [--password-file F] [--new-password-file F] IN OUT\n"
     "                                    convert a document between .txt, .rtf, .rtc, .nib "
     "and .exe\n",
     runConvert});

} // namespace
} // namespace nibtool
