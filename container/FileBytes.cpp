/*
 * Reads whole files, and writes whole files through a temporary file that is renamed into place.
 * Every failure becomes an EFileError whose French message is built from the action, the path and
 * errno. ReadFileBytes sizes its buffer from fstat and reads until read returns 0.
 * AtomicFileWriter makes the temporary with mkstemp and gives it its final permissions at once. It
 * takes write calls in order, and commit() must come last: fsync, close, then rename. A failure,
 * or destruction before a commit, unlinks the temporary.
 */
#include "container/FileBytes.h"

#include "container/ContainerErrors.h"
#include "container/LargeBuffers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nib {
namespace {

std::string frenchMessage(EFileError::Action action, const std::string& path, int errorNumber) {
    using A = EFileError::Action;
    // Any action other than Open, Read or Create falls to the write wording.
    const char* verb = action == A::Open     ? "Impossible d'ouvrir le fichier"
                       : action == A::Read   ? "Impossible de lire le fichier"
                       : action == A::Create ? "Impossible de créer le fichier"
                                             : "Impossible d'écrire le fichier";
    // The path goes between French guillemets and the reason follows a colon: Open of a.nib with
    // ENOENT gives "Impossible d'ouvrir le fichier « a.nib » : fichier ou dossier introuvable".
    return std::string(verb) + " \u00AB " + path + " \u00BB : " + FileErrorReason(errorNumber);
}

// Closes the descriptor when it leaves scope, so each throw in ReadFileBytes releases it; a
// negative value is never closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// umask can only be read by setting it, so it is set to 0 and put straight back; under a 022 mask
// the result is 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string FileErrorReason(int errorNumber) {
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
    case EFBIG:
        return "fichier trop grand";
    case EDQUOT:
        return "quota disque dépassé";
    case EIO:
        return "erreur d'entrée-sortie du support";
    case ENAMETOOLONG:
        return "nom trop long";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case ETXTBSY:
        return "fichier en cours d'exécution";
    // Any other errno keeps its number and the C library's strerror text.
    default:
        return "erreur système " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) +
               ")";
    }
}

EFileError::EFileError(Action action, const std::string& path, int errorNumber)
    : std::runtime_error(frenchMessage(action, path, errorNumber)), action(action), path(path),
      errorNumber(errorNumber) {}

std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName) {
    Fd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        throw EFileError(EFileError::Action::Open, fileName, errno);
    // A directory can be opened read-only, so it is refused here with EISDIR before any read.
    if (S_ISDIR(info.st_mode)) throw EFileError(EFileError::Action::Open, fileName, EISDIR);
    // Read straight into a buffer of the size the file has, once; a file that grows
    // meanwhile is read on to its end.
    std::vector<std::uint8_t> bytes =
        LargeByteVector(S_ISREG(info.st_mode) ? std::size_t(info.st_size) : 0);
    std::size_t filled = 0;
    std::uint8_t probe[65536]; // past the expected end: the end of file, or more to append
    for (;;) {
        // Reads go straight into the buffer until it holds the size fstat reported. After that
        // they go to probe and are appended, so a growing file or a non-regular one (size 0) is
        // still read to its end. A read of 0 bytes ends the loop.
        const bool full = filled == bytes.size();
        std::uint8_t* into = full ? probe : bytes.data() + filled;
        const ssize_t n = ::read(fd.get(), into, full ? sizeof probe : bytes.size() - filled);
        // An interrupted read has read nothing and is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EFileError(EFileError::Action::Read, fileName, errno);
        if (n == 0) break;
        if (full) bytes.insert(bytes.end(), probe, probe + n);
        filled += static_cast<std::size_t>(n);
    }
    // Trims the buffer when the file shrank after fstat.
    bytes.resize(filled);
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(std::string fileName, bool executable)
    : fileName_(std::move(fileName)), temp_(fileName_ + ".XXXXXX") {
    // mkstemp replaces the six X in temp_ with a unique suffix and opens the file; beside the
    // target, the later rename stays on one file system.
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) throw EFileError(EFileError::Action::Create, fileName_, errno);
    struct stat old {};
    // An existing target keeps its permission bits, setuid, setgid and sticky included; a new file
    // gets the default mode.
    mode_t mode = ::stat(fileName_.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    // 0644 becomes 0644 | 0711 | 0111 = 0755, and 0600 becomes 0711.
    if (executable) mode |= 0711 | (mode & 0444) >> 2; // runnable wherever it is readable
    // fail unlinks the temporary before throwing, since a constructor that throws gets no
    // destructor call.
    if (::fchmod(fd_, mode) != 0) fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    // After a commit the temporary has become the target; after fail it is already gone.
    if (done_) return;
    if (fd_ >= 0) ::close(fd_);
    ::unlink(temp_.c_str());
}

void AtomicFileWriter::fail(int errorNumber) {
    if (fd_ >= 0) ::close(fd_);
    // Marks the descriptor closed, so neither a later fail nor the destructor closes it again.
    fd_ = -1;
    ::unlink(temp_.c_str());
    done_ = true;
    throw EFileError(EFileError::Action::Write, fileName_, errorNumber);
}

void AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (done_) throw std::logic_error("AtomicFileWriter used after commit or failure");
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 makes no progress, so it is reported as a full disk instead of
        // looping.
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
}

void AtomicFileWriter::commit() {
    if (done_) throw std::logic_error("AtomicFileWriter used after commit or failure");
    // The data is flushed before the rename, so the file under the target's name already has its
    // contents on disk.
    if (::fsync(fd_) != 0) fail(errno);
    // fd_ is cleared before close, so a failing close is not followed by a second close in fail.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) fail(errno);
    // rename replaces the target in one step; until then the old file stays whole.
    if (::rename(temp_.c_str(), fileName_.c_str()) != 0) fail(errno);
    // Set only once the rename succeeds, so the destructor then leaves the new file alone.
    done_ = true;
}

void WriteFileBytes(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    AtomicFileWriter file(fileName);
    file.write(bytes);
    file.commit();
}

} // namespace nib
