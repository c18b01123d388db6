// The settings file reader on arbitrary bytes, as a file: every key the program reads,
// the recent files, and a write that keeps the rest.
#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The name carries the process id, so parallel fuzzing processes each write their own file.
    static const QString path =
        QDir::tempPath() + QStringLiteral("/nib-fuzz-settings-%1.ini").arg(getpid());
    {
        // The inner scope closes the file, so its bytes are on disk before ProfileFile reads it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    nib::ProfileFile file(path);
    for (const char* key : {"instance", "sbar", "multi", "tabpos", "tray", "url", "toolbar"})
        file.readBool(QStringLiteral("user"), QString::fromLatin1(key), true);
    for (const char* key : {"top", "left", "width", "height"})
        file.readInteger(QStringLiteral("window"), QString::fromLatin1(key), 0);
    file.readString(QStringLiteral("editor"), QStringLiteral("titre"), QStringLiteral("Nib"));
    file.readInteger(QStringLiteral("editor"), QStringLiteral("TFcolor"), 0);
    file.readSectionEntries(QStringLiteral("mru"));
    // A write may be refused, for a read-only or non-regular file, with NibError; it is caught as
    // std::exception.
    try {
        file.writeString(QStringLiteral("editor"), QStringLiteral("Tname"),
                         QStringLiteral("arial"));
        file.eraseSection(QStringLiteral("mru"));
    } catch (const std::exception&) {
    }
    return 0;
}
