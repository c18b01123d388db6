#include "formats/DocumentFiles.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nib {

QString backupPathOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash) return path + QStringLiteral(".~");
    return path.left(dot + 1) + QLatin1Char('~') + path.mid(dot + 1);
}

void makeBackup(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    const QString backup = backupPathOf(path);
    QFile::remove(backup);
    QFile::rename(path, backup);
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw NibError(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw NibError(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(path));
    return bytes;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable) {
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails while the file is committed (a full disk)
    // would not stop the commit, and a truncated file would take the document's place.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && executable)
        ok = file.setPermissions(file.permissions() | QFileDevice::ExeOwner |
                                 QFileDevice::ExeGroup | QFileDevice::ExeOther |
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && file.write(bytes) == bytes.size();
    ok = ok && file.commit();
    if (!ok) throw NibError(QStringLiteral("Impossible de créer le fichier %1").arg(path));
}

} // namespace nib
