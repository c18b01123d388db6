#pragma once
// Reading one member of a zip archive held in memory: enough for OpenDocument packages
// (stored or deflated members, no zip64, no encryption).

#include <QByteArray>
#include <QString>

#include <optional>

namespace nib::convkit {

// The member's bytes, or nullopt when the archive is damaged, lacks the member, stores it in
// a way not read here, or it would expand beyond maxSize.
std::optional<QByteArray> readZipMember(const QByteArray& archive, const QString& name,
                                        qsizetype maxSize);

} // namespace nib::convkit
