/*
 * Whole-file helpers behind opening and saving: a backup name and rename, a read, and an atomic
 * write, the last two reporting failure as a NibError that carries the system's reason.
 */
#include "formats/DocumentFiles.h"

#include "container/ContainerErrors.h"
#include "container/FileBytes.h"
#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace nib {

QString backupPathOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder, so "dir.v1/notes" gives "dir.v1/notes.~".
    if (dot < 0 || dot < slash) return path + QStringLiteral(".~");
    return path.left(dot + 1) + QLatin1Char('~') + path.mid(dot + 1);
}

void makeBackup(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    const QString backup = backupPathOf(path);
    // QFile::rename does not replace an existing file, so the older backup is removed first.
    QFile::remove(backup);
    QFile::rename(path, backup);
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    const auto failed = [&path](int error) {
        return NibError(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2")
                            .arg(path, error ? QString::fromStdString(FileErrorReason(error))
                                             : QStringLiteral("lecture impossible")));
    };
    // Cleared so that 0 after a failure means no system reason was set, which picks the generic
    // reason.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) throw failed(errno);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw failed(errno);
    return bytes;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable) {
    // Saving through a link replaces the file it names, not the link.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    try {
        AtomicFileWriter file(QFile::encodeName(target).toStdString(), executable);
        file.write({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size())});
        file.commit();
    } catch (const EFileError& e) {
        // The message names the path as given, not the link's target.
        throw NibError(QStringLiteral("Impossible de créer le fichier %1 : %2")
                           .arg(path, QString::fromStdString(FileErrorReason(e.errorNumber))));
    }
}

} // namespace nib
