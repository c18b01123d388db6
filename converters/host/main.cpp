// nib-converter-host: runs one conversion of the editor's through a converter library, in
// a process of its own, so that a library that crashes, hangs or eats memory takes only
// this process with it. The editor starts it, speaks to it over its standard input and
// output, and kills it when it takes too long or the user cancels.
//
//   nib-converter-host [--memory-limit BYTES]
#include "converters/host/HostConversion.h"

#include <QByteArray>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

void limitResources(long long memoryBytes) {
    // A crashing library leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The sanitizers reserve terabytes of address space up front: no limit for them.
    if (memoryBytes > 0 && !Sanitized) {
        const rlimit memory{rlim_t(memoryBytes), rlim_t(memoryBytes)};
        setrlimit(RLIMIT_AS, &memory);
    }
}

// The pipe gets private descriptors: what a library prints goes to standard error, and
// it reads nothing of the editor's.
bool takePipe(int& in, int& out) {
    in = fcntl(0, F_DUPFD_CLOEXEC, 3);
    out = fcntl(1, F_DUPFD_CLOEXEC, 3);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0 || out < 0 || nothing < 0) return false;
    return dup2(nothing, 0) == 0 && dup2(2, 1) == 1;
}

} // namespace

int main(int argc, char** argv) {
    long long memory = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--memory-limit") == 0) memory = std::atoll(argv[++i]);
    limitResources(memory);
    std::signal(SIGPIPE, SIG_IGN);

    int in = -1, out = -1;
    if (!takePipe(in, out)) return 3;
    nib::Frame request;
    if (!nib::host::readFrame(in, request) || request.type != nib::frame::Request) return 4;
    const auto decoded = nib::decodeRequest(request.payload);
    if (!decoded) return 4;
    nib::HostResult result;
    try {
        result = nib::host::runConversion(*decoded, in, out);
    } catch (const std::bad_alloc&) {
        result = {nib::HostOutcome::ConverterFailed, fceNoMemory, {}};
    } catch (const std::exception& e) {
        result = {nib::HostOutcome::ConverterFailed, fceOpenConvErr, QString::fromUtf8(e.what())};
    }
    return nib::host::writeFrame(out, nib::frame::Result, nib::encodeResult(result)) ? 0 : 5;
}
