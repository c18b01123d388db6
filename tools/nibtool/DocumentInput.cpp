/*
 * Turns a document path into the document's bytes, read through the editor's readers, with a
 * password from a file or the terminal. It also rewrites the library's vaguer errors as one
 * English line naming the file.
 */
#include "DocumentInput.h"

#include "Password.h"

#include "formats/DocumentReading.h"
#include "formats/ProtectedDocument.h"
#include "platform/Errors.h"
#include "richedit/DocumentBytes.h"

#include <stdexcept>

namespace nibtool {

// The word after --password-file is its value, a repeated option keeps the last one, and every
// other word, dashed or not, is an operand.
DocumentArgs parseDocumentArgs(const Args& args) {
    DocumentArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password-file") {
            if (++i == args.size()) throw std::runtime_error("--password-file needs a file name");
            parsed.passwordFile = args[i];
        } else {
            parsed.operands.push_back(args[i]);
        }
    }
    return parsed;
}

QByteArray readDocumentInput(const std::string& path,
                             const std::optional<std::string>& passwordFile) {
    std::optional<QByteArray> content;
    try {
        // The key is read only when readDocumentFile calls this callback, and only one entry is
        // asked, with no confirmation.
        content = nib::readDocumentFile(QString::fromStdString(path), [&] {
            return readPasswordKey({passwordFile, false});
        });
    } catch (const nib::NibError& e) {
        // zlib says only "error": say whose and what.
        if (e.text() == QLatin1String("error"))
            throw std::runtime_error("cannot open '" + path +
                                     "': the compressed document is damaged (zlib: error)");
        if (e.text() == nib::noProtectedDocumentMessage(QString::fromStdString(path)))
            throw std::runtime_error("cannot open '" + path +
                                     "': the protected file holds no document");
        throw;
    }
    // An empty result is taken as a wrong password or a damaged file.
    if (!content)
        throw std::runtime_error("cannot open '" + path + "': wrong password or damaged file");
    return *content;
}

void loadDocumentInput(QTextDocument& doc, const std::string& path,
                       const std::optional<std::string>& passwordFile) {
    nib::readDocumentBytes(doc, readDocumentInput(path, passwordFile));
}

} // namespace nibtool
