#pragma once
// How the program reads file names: extensions and the document identity of a path.

#include <QString>

namespace nib {

// The extension of a path: from the last "." of its file name, dot included, in lower
// case; empty when the file name has no dot.
QString extensionOf(const QString& path);

} // namespace nib
