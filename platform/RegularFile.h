#pragma once
// Reading files that come from outside (settings, registry, converter input, linked pictures)
// without trusting them: only regular files are opened, so that a FIFO cannot block and a
// device cannot feed bytes without end, and nothing beyond a size bound is read.

#include <QByteArray>
#include <QString>

#include <optional>

namespace nib {

// Whether the path names a regular file (after links), without opening it.
bool isRegularFile(const QString& path);

// The whole file, or nullopt with the reason in French: missing, not a regular file,
// larger than maxBytes, unreadable.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes,
                                          QString* reason = nullptr);

// "12 Mo", "640 ko": a bound as the messages say it.
QString byteCountText(qint64 bytes);

} // namespace nib
