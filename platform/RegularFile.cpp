/*
 * Reads a whole file into memory only after checking, on the descriptor it opened, that it is a
 * regular file, and never keeps more than maxBytes. Every failure path returns nullopt and,
 * through say and systemReason, leaves a French reason where the caller asked for one. Descriptor
 * closes the opened file on every return. The read starts from the size fstat reports, then grows
 * the buffer in 64 KiB steps capped at maxBytes + 1, so a file that grew past the bound is
 * noticed. byteCountText words the bound in those messages.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nib {

namespace {

// reason may be null; the caller then learns only that the read failed.
void say(QString* reason, const QString& text) {
    if (reason) *reason = text;
}

// The common errno values get French wording; any other falls back to strerror, decoded from the
// local 8-bit encoding.
QString systemReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("le fichier n'existe pas");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Owns one descriptor and closes it when non-negative, so each early return in readRegularFile
// closes the file; copying is deleted so it is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

// stat follows links; an empty path gives false without a system call.
bool isRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason) {
    // Non-blocking, so that opening a FIFO returns at once; the type is then checked on
    // what was opened, not on a name that may have changed since.
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        say(reason, systemReason(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        say(reason, systemReason(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        say(reason, S_ISDIR(st.st_mode) ? systemReason(EISDIR)
                                        : QStringLiteral("ce n'est pas un fichier ordinaire"));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        say(reason, QStringLiteral("le fichier dépasse %1").arg(byteCountText(maxBytes)));
        return std::nullopt;
    };
    // A size already over the bound is refused before anything is allocated.
    if (st.st_size > maxBytes) return tooLarge();
    QByteArray bytes;
    try {
        // A size within the bound can still be too large to allocate; bad_alloc is reported as
        // lack of memory.
        bytes.resize(qsizetype(st.st_size));
    } catch (const std::bad_alloc&) {
        say(reason, systemReason(ENOMEM));
        return std::nullopt;
    }
    qsizetype done = 0;
    for (;;) {
        // A file that grows while it is read is still read only up to the bound.
        if (done == bytes.size()) {
            // With maxBytes 100 and a 100-byte file, the full buffer grows to min(100 + 65536,
            // 101) = 101; the next read returns 0 and 100 bytes are kept. Had the file grown, that
            // read brings done to 101, and the next pass fails here.
            if (done > maxBytes) return tooLarge();
            bytes.resize(std::min<qsizetype>(done + 65536, qsizetype(maxBytes) + 1));
            if (done == bytes.size()) return tooLarge();
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A read cut short by a signal is retried.
            if (errno == EINTR) continue;
            say(reason, systemReason(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        done += n;
    }
    if (done > maxBytes) return tooLarge();
    // Shrinks to the bytes actually read, fewer than fstat said when the file shrank meanwhile.
    bytes.resize(done);
    return bytes;
}

// Takes the largest unit that divides exactly: 12582912 gives "12 Mo", 655360 gives "640 ko", 1536
// gives "1536 octets".
QString byteCountText(qint64 bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 Mo").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0) return QStringLiteral("%1 ko").arg(bytes / 1024);
    return QStringLiteral("%1 octets").arg(bytes);
}

} // namespace nib
