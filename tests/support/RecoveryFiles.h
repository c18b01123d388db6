#pragma once
// What a recovery folder holds, read as a test checks it.

#include "container/PasswordKey.h"
#include "container/TZnStreams.h"
#include "formats/ProtectedDocument.h"

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <string>

namespace nib::test {

// Every byte of every file under folder, one file after the other.
inline QByteArray everyByteUnder(const QString& folder) {
    QByteArray all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
}

// The files under folder named name, wherever they are.
inline QStringList filesNamed(const QString& folder, const QString& name) {
    QStringList found;
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

inline std::string keyOf(const char* password) {
    return PasswordToKey(password).value_or(std::string());
}

// A protected document file holding rtf under password.
inline QByteArray protectedFile(const QByteArray& rtf, const char* password) {
    TZnStreams container;
    return protectedDocumentBytes(container, rtf, keyOf(password));
}

} // namespace nib::test
