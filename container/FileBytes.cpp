#include "container/FileBytes.h"

#include "container/ContainerErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nib {
namespace {

std::string frenchReason(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier";
    case ENOSPC:
        return "plus de place sur le disque";
    case EROFS:
        return "support en lecture seule";
    default:
        return std::strerror(errorNumber);
    }
}

std::string frenchMessage(EFileError::Action action, const std::string& path, int errorNumber) {
    using A = EFileError::Action;
    const char* verb = action == A::Open     ? "Impossible d'ouvrir le fichier"
                       : action == A::Read   ? "Impossible de lire le fichier"
                       : action == A::Create ? "Impossible de créer le fichier"
                                             : "Impossible d'écrire le fichier";
    return std::string(verb) + " \u00AB " + path + " \u00BB : " + frenchReason(errorNumber);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

EFileError::EFileError(Action action, const std::string& path, int errorNumber)
    : std::runtime_error(frenchMessage(action, path, errorNumber)), action(action), path(path),
      errorNumber(errorNumber) {}

std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName) {
    Fd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        throw EFileError(EFileError::Action::Open, fileName, errno);
    if (S_ISDIR(info.st_mode)) throw EFileError(EFileError::Action::Open, fileName, EISDIR);
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EFileError(EFileError::Action::Read, fileName, errno);
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void WriteFileBytes(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    std::string temp = fileName + ".XXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) throw EFileError(EFileError::Action::Create, fileName, errno);
    struct stat old {};
    const mode_t mode = ::stat(fileName.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes) &&
                         ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
    if (!written || ::rename(temp.c_str(), fileName.c_str()) != 0) {
        const int why = errno;
        ::unlink(temp.c_str());
        throw EFileError(EFileError::Action::Write, fileName, why);
    }
}

} // namespace nib
