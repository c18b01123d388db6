#pragma once
// Document identity: the absolute path of its file.

#include <QString>

namespace nib {

// The absolute, cleaned form of a path handed to the program; empty stays empty.
QString documentPath(const QString& path);

// Whether two document paths name the same file: equal once absolute and cleaned
// (case matters on this platform), or the same existing file through links.
bool sameDocument(const QString& a, const QString& b);

} // namespace nib
