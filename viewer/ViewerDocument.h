#pragma once
// The document a viewer executable carries at the end of its own file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace nib {

// The document's RTF from the executable at path; nullopt when the file carries none
// or it is damaged.
std::optional<QByteArray> carriedDocument(const QString& executablePath);

} // namespace nib
