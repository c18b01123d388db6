#pragma once
// Whole-file reads and safe whole-file writes for the container.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nib {

// Why a file operation failed, in French, from its errno ("plus de place sur le disque").
std::string FileErrorReason(int errorNumber);

// Throws EFileError when the file cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName);

// A file written whole or not at all: the bytes go to a temporary file beside the target,
// and commit() renames it over the target, keeping the old file's permissions. Destroyed
// without a commit, or after any failure, it removes the temporary file and leaves the old
// file as it was. Lets large outputs be written piece by piece, without a whole copy.
class AtomicFileWriter {
public:
    // An executable file is made runnable by its owner and by whoever may read it.
    explicit AtomicFileWriter(std::string fileName, bool executable = false); // throws EFileError
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends the bytes. Throws EFileError (a full disk, a file size limit...).
    void write(std::span<const std::uint8_t> bytes);
    // Flushes to the disk and puts the file in place. Throws EFileError.
    void commit();

private:
    [[noreturn]] void fail(int errorNumber);

    std::string fileName_;
    std::string temp_;
    int fd_ = -1;
    bool done_ = false;
};

// The whole bytes through an AtomicFileWriter. Throws EFileError.
void WriteFileBytes(const std::string& fileName, std::span<const std::uint8_t> bytes);

} // namespace nib
