#pragma once
// An HTML page's bytes to RTF: its declared charset (else UTF-8), nesting flattened past
// a sane depth, pictures only from regular files beside it.

#include <QByteArray>
#include <QString>

namespace nib::convkit {

QByteArray htmlToRtf(const QByteArray& page, const QString& sourcePath);

} // namespace nib::convkit
