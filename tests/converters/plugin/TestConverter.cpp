// A converter for the tests. Built in variants that lack one entry point each
// (TEST_NO_INIT, TEST_NO_IMPORT, TEST_NO_EXPORT).
#include "converters/ConverterApi.h"
#include "tests/converters/plugin/TestConverterControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The control block shared with the test, or a private one when none is named.
TestConverterControl& control() {
    // Set up once, on the first call. The file is <dir>/<variant>.ctl, where dir comes from the
    // environment variable, and it is mapped shared so writes on either side are seen by the
    // other. The private block is used when the variable is unset, the file won't open, or mmap
    // fails. Closing the descriptor leaves the mapping valid.
    static TestConverterControl* shared = [] {
        // The private block starts with initResult and formatResult set to 1 and everything else
        // zero.
        static TestConverterControl own = {1, 1, 0, 0, 0, {}, {}, {}, 0, 0, 0};
        const char* dir = std::getenv(TEST_CONVERTER_CONTROL_DIR);
        if (!dir) return &own;
        const std::string path = std::string(dir) + "/" + TEST_VARIANT + ".ctl";
        const int fd = open(path.c_str(), O_RDWR);
        if (fd < 0) return &own;
        void* p =
            mmap(nullptr, sizeof(TestConverterControl), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return p == MAP_FAILED ? &own : static_cast<TestConverterControl*>(p);
    }();
    return *shared;
}

// Reads the string held by the handle, or an empty string when locking gives null. As a side
// effect it records the string as fileName in the control block, cut to the field's size by
// snprintf.
std::string stringOf(HGLOBAL h) {
    const char* s = static_cast<const char*>(GlobalLock(h));
    std::string out(s ? s : "");
    GlobalUnlock(h);
    std::snprintf(control().fileName, sizeof control().fileName, "%s", out.c_str());
    return out;
}

void misbehave() {
    switch (control().misbehave) {
    case TestCrashes:
        raise(SIGSEGV);
        break;
    case TestHangs:
        // Never returns; only the host's limits can end this call.
        for (;;)
            pause();
    case TestExhaustsMemory: {
        std::vector<char*> blocks;
        for (;;) {
            // Keeps taking 64 MiB blocks (64 << 20) and holding them in the vector, so none is
            // released. When malloc fails it throws bad_alloc, which both conversion calls turn
            // into fceNoMemory.
            char* b = static_cast<char*>(std::malloc(64 << 20));
            if (!b) throw std::bad_alloc();
            blocks.push_back(b);
        }
    }
    case TestPrints:
        // Nothing a converter prints may reach the editor as data.
        std::fputs("R\xff\xff\xff\xff garbage from the converter\n", stdout);
        std::fflush(stdout);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" {

#ifndef TEST_NO_INIT
// Counts the call, records the module name and returns the configured initResult.
NIB_CONVERTER_EXPORT int32_t InitConverter32(void*, char* module) {
    ++control().initCalls;
    std::snprintf(control().module, sizeof control().module, "%s", module);
    return control().initResult;
}
#endif

// Counts the call and records the file name. It then returns formatResult without reading the
// file.
NIB_CONVERTER_EXPORT FCE IsFormatCorrect32(HGLOBAL file, HGLOBAL) {
    ++control().formatCalls;
    stringOf(file);
    return control().formatResult;
}

#ifndef TEST_NO_IMPORT
NIB_CONVERTER_EXPORT FCE ForeignToRtf32(HGLOBAL file, void*, HGLOBAL buffer, HGLOBAL, HGLOBAL,
                                        PFN_RTF out) {
    try {
        misbehave();
    } catch (const std::bad_alloc&) {
        return fceNoMemory;
    }
    // A non-zero importResult fails before the file is even opened.
    if (control().importResult != 0) return control().importResult;
    FILE* f = std::fopen(stringOf(file).c_str(), "rb");
    if (!f) return fceOpenInFileErr;
    // Each read takes one byte less than the buffer's full size.
    const size_t chunk = GlobalSize(buffer) - 1;
    for (;;) {
        // Reads a chunk into the locked buffer and unlocks it before passing the byte count to the
        // host. A read of 0 bytes (end of file or error) ends the loop, and a non-zero reply from
        // out is treated as a cancel.
        char* bytes = static_cast<char*>(GlobalLock(buffer));
        const size_t n = std::fread(bytes, 1, chunk, f);
        GlobalUnlock(buffer);
        if (n == 0) break;
        if (out(int32_t(n), 0) != 0) {
            std::fclose(f);
            return fceUserCancel;
        }
    }
    std::fclose(f);
    return fceNoErr;
}
#endif

#ifndef TEST_NO_EXPORT
NIB_CONVERTER_EXPORT FCE RtfToForeign32(HGLOBAL file, void*, HGLOBAL buffer, HGLOBAL, PFN_RTF in) {
    try {
        misbehave();
    } catch (const std::bad_alloc&) {
        return fceNoMemory;
    }
    FILE* f = std::fopen(stringOf(file).c_str(), "wb");
    if (!f) return fceOpenOutFileErr;
    // Reset on each export, so the chunks recorded belong to this call only.
    control().exportChunkCount = 0;
    for (;;) {
        // The host returns how many RTF bytes it placed in the buffer; a value of 0 or less ends
        // the loop.
        const int32_t n = in(0, 0);
        // Recorded before the end test, so the final result of 0 or less is kept too, up to 64
        // entries.
        if (control().exportChunkCount < TEST_CONVERTER_MAX_CHUNKS)
            control().exportChunks[control().exportChunkCount++] = n;
        if (n <= 0) break;
        std::fwrite(GlobalLock(buffer), 1, size_t(n), f);
        GlobalUnlock(buffer);
    }
    std::fclose(f);
    return control().exportResult;
}
#endif

} // extern "C"
