/*
 * Gets a password from a size-limited file or from the terminal with echo off, then checks it and
 * converts it to key bytes. Plain password buffers are overwritten with zeros once they are done
 * with. readPasswordKey ties both sources to passwordKey, and asks a second time on the terminal
 * when confirmation is requested.
 */
#include "Password.h"

#include "container/Blowfish.h"
#include "container/PasswordKey.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace nibtool {
namespace {

void wipe(std::string& s) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as dead
    // stores before clear.
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i)
        p[i] = '\0';
    s.clear();
}

std::string dropOneLineEnd(std::string text) {
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

// Reads one line from the terminal with echo off; the echo state is restored in every case.
std::string readTerminalLine(const char* prompt) {
    // /dev/tty is opened directly, so the prompt works even when standard input or output are
    // redirected.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0)
        throw std::runtime_error("no terminal to ask the password on; use --password-file FILE");
    struct Restore {
        int fd;
        termios saved{};
        bool active = false;
        ~Restore() {
            if (active) ::tcsetattr(fd, TCSAFLUSH, &saved);
            ::close(fd);
        }
    } restore{tty};
    // If the terminal's settings cannot be read, the line is read with echo on. ECHONL still
    // echoes the newline while echo is off, so the cursor moves on after the hidden entry.
    if (::tcgetattr(tty, &restore.saved) == 0) {
        termios quiet = restore.saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        restore.active = ::tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    }
    if (::write(tty, prompt, std::strlen(prompt)) < 0)
        throw std::runtime_error("cannot write to the terminal");
    std::string line;
    char c;
    for (;;) {
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // A read cut by EINTR is retried, while end of file, an error or a newline ends the line,
        // leaving the newline out.
        if (n <= 0 || c == '\n') break;
        line.push_back(c);
    }
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

} // namespace

std::string readPasswordFile(const std::string& path) {
    // A password never needs more than this; a device or a big file named by mistake is
    // refused instead of being read without end.
    constexpr std::size_t kLimit = 4096;
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw std::runtime_error("cannot read the password file '" + path + "': it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the password file '" + path + "'");
    // Reading one byte more than the limit tells a file of exactly 4096 bytes from a longer one.
    std::string text(kLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLimit) {
        wipe(text);
        throw std::runtime_error("the password file '" + path + "' is too long to hold a password");
    }
    return dropOneLineEnd(std::move(text));
}

std::string passwordKey(const std::string& utf8) {
    if (utf8.empty()) throw std::runtime_error("the password is empty");
    auto key = nib::PasswordToKey(utf8);
    if (!key)
        throw std::runtime_error(
            "the password has characters outside Windows-1252 (or is not UTF-8 text); "
            "such a password cannot protect a document");
    // The limit applies to the converted key bytes, which may be fewer than the UTF-8 input's.
    if (key->size() > nib::kMaxKeyLength) {
        wipe(*key);
        throw std::runtime_error("the password is longer than 255 bytes");
    }
    return *key;
}

std::string readPasswordKey(const PasswordSource& source) {
    std::string password;
    if (source.file) {
        password = readPasswordFile(*source.file);
    } else {
        password = readTerminalLine("Password: ");
        if (source.confirm) {
            std::string again = readTerminalLine("Password again: ");
            const bool same = again == password;
            wipe(again);
            if (!same) {
                wipe(password);
                throw std::runtime_error("the two passwords differ");
            }
        }
    }
    // The plain password is wiped whether the conversion succeeds or throws.
    try {
        std::string key = passwordKey(password);
        wipe(password);
        return key;
    } catch (...) {
        wipe(password);
        throw;
    }
}

} // namespace nibtool
