#pragma once
// The one way a document file is read, for the editor, the viewer and nibtool alike.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace nib {

// The bytes the editor is given for the file at path (RTF, or anything else, which it
// takes as plain text), by the file's extension:
//   ".nib": the document of the protected container, its key asked through askKey
//           (called at most once, and only when the file is enciphered);
//   ".rtc": the inflated RTF;
//   ".exe": the document a viewer executable carries; any other program's bytes, as
//           for every other file;
//   anything else: the file's bytes.
// nullopt when a protected document's key is wrong or its container damaged (the cipher
// cannot tell the two apart; a container claiming more than kMaxDocumentBytes counts as
// damaged). Raises NibError when the file cannot be read or is no regular file, or a
// protected container holds no document, the inflater's error for a damaged
// ".rtc", and documentTooLargeMessage() for a file, or the content of an ".rtc" or ".exe",
// longer than kMaxDocumentBytes: before that content is taken into memory.
std::optional<QByteArray> readDocumentFile(const QString& path,
                                           const std::function<std::string()>& askKey);

} // namespace nib
