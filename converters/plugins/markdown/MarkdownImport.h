#pragma once
// A Markdown text's bytes (UTF-8, GitHub's dialect) to RTF; pictures only from regular
// files beside it.

#include <QByteArray>
#include <QString>

namespace nib::convkit {

QByteArray markdownToRtf(const QByteArray& text, const QString& sourcePath);

} // namespace nib::convkit
