#pragma once
// Reading and writing document files whole, with the backup made before a save.

#include <QByteArray>
#include <QString>

namespace nib {

// The backup name of a path: "~" after the dot of its extension (x.txt -> x.~txt,
// case kept), or the extension ".~" when it has none.
QString backupPathOf(const QString& path);

// Renames an existing file to its backup name, replacing an older backup. Failures are
// ignored: the save goes on and the write decides.
void makeBackup(const QString& path);

// The whole file; NibError("Impossible d'ouvrir le fichier <path> : <why>") when it cannot
// be read.
QByteArray readWholeFile(const QString& path);

// Writes through a temporary file in the same folder and an atomic rename, so a failed
// or interrupted write never leaves a truncated file at path.
// NibError("Impossible de créer le fichier <path> : <why>") when it cannot be done.
void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable = false);

} // namespace nib
