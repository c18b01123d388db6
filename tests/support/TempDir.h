/*
 * Wraps a QTemporaryDir, which removes its folder with the object, and maps names to paths inside
 * it for writing and reading test files.
 */
#pragma once
// A temporary folder for a test's real files.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace nib::test {

class TempDir {
public:
    // An empty name gives the folder itself.
    QString path(const QString& name = {}) const {
        return name.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(name);
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

} // namespace nib::test
