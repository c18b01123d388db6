#pragma once
// The document a command reads, read as the editor reads it: every form the editor opens
// (.txt .rtf .rtc .nib .exe and the rest as text), a protected one with the password of
// --password-file or typed on the terminal.

#include "Commands.h"

#include <QByteArray>

#include <optional>
#include <string>

class QTextDocument;

namespace nibtool {

// A command's operands with "--password-file F" taken out of them.
struct DocumentArgs {
    Args operands;
    std::optional<std::string> passwordFile;
};
DocumentArgs parseDocumentArgs(const Args& args);

// The bytes the editor is given for the file; std::runtime_error with one clear line
// when it cannot be read, its password is wrong or it is damaged.
QByteArray readDocumentInput(const std::string& path,
                             const std::optional<std::string>& passwordFile);

// The same, laid into doc as the editor lays it out.
void loadDocumentInput(QTextDocument& doc, const std::string& path,
                       const std::optional<std::string>& passwordFile);

} // namespace nibtool
