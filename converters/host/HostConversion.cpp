/*
 * Runs the converter inside the host. runConversion checks and loads the library, resolves its
 * entry points, calls InitConverter32, fills the process-wide Conversion and then calls the import
 * or export entry point with one of the two callbacks. ImportRtfOut turns each chunk the converter
 * leaves in the transfer buffer into 'D' frames on the output descriptor, and ExportRtfIn fills
 * the buffer from the next 'D' frame on the input. A failed pipe sets broken, after which
 * ImportRtfOut answers fceUserCancel so the converter stops.
 */
#include "converters/host/HostConversion.h"

#include "converters/GlobalMemory.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QLibrary>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace nib::host {

namespace {

// What the callbacks reach: one conversion per process.
struct Conversion {
    int in = -1;
    int out = -1;
    HGLOBAL buffer = nullptr;
    bool endOfRtf = false; // export: the editor has sent it all
    bool broken = false;   // the editor is gone
};

// A single static instance, because the callbacks get no context argument; runConversion must fill
// it before handing a callback to the converter.
Conversion& conversion() {
    static Conversion c;
    return c;
}

HostResult outcome(HostOutcome o, qint32 code = 0, QString detail = {}) {
    return HostResult{o, code, std::move(detail)};
}

} // namespace

bool writeFrame(int fd, char type, const QByteArray& payload) {
    const QByteArray bytes = encodeFrame(type, payload);
    // Loops because write may take only part of the bytes; with SIGPIPE ignored in main, a closed
    // pipe shows up as a failed write and ends the loop with false.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool readFrame(int fd, Frame& frame) {
    QByteArray buffer;
    char chunk[frame::HeaderSize];
    // The header, then exactly the payload it announces: nothing of the next frame is read.
    auto readExactly = [fd](char* into, qsizetype count) {
        for (qsizetype done = 0; done < count;) {
            const ssize_t n = ::read(fd, into + done, size_t(count - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
        return true;
    };
    if (!readExactly(chunk, frame::HeaderSize)) return false;
    buffer.append(chunk, frame::HeaderSize);
    bool broken = false;
    quint32 length = 0;
    for (int i = 3; i >= 0; --i)
        length = length << 8 | quint8(chunk[1 + i]);
    // Checked before resizing, so a corrupt length cannot make the host allocate up to 4 GiB.
    if (length > quint32(frame::MaxPayload)) return false;
    buffer.resize(frame::HeaderSize + qsizetype(length));
    if (!readExactly(buffer.data() + frame::HeaderSize, qsizetype(length))) return false;
    // takeFrame then checks the type byte of the frame now whole in the buffer.
    auto f = takeFrame(buffer, broken);
    if (!f || broken) return false;
    frame = std::move(*f);
    return true;
}

int32_t ImportRtfOut(int32_t count, int32_t) {
    Conversion& c = conversion();
    auto* bytes = static_cast<const char*>(GlobalLock(c.buffer));
    // A count beyond the buffer would read past it: take only what the buffer holds.
    if (bytes && count > 0 && !c.broken) {
        const qsizetype n = std::min<qsizetype>(count, qsizetype(GlobalSize(c.buffer)));
        // Sent in pieces of at most MaxPayload, the largest frame takeFrame accepts; a buffer of
        // TransferSize + 1 bytes always fits in one piece.
        for (qsizetype done = 0; done < n && !c.broken;) {
            const qsizetype part = std::min<qsizetype>(n - done, frame::MaxPayload);
            c.broken = !writeFrame(c.out, frame::Data, QByteArray(bytes + done, part));
            done += part;
        }
    }
    GlobalUnlock(c.buffer);
    // The editor gone (cancelled): tell the converter to stop.
    return c.broken ? fceUserCancel : 0;
}

int32_t ExportRtfIn(int32_t, int32_t) {
    Conversion& c = conversion();
    auto* bytes = static_cast<char*>(GlobalLock(c.buffer));
    if (!bytes) return fceNoMemory;
    qsizetype n = 0;
    // After the empty 'D' frame every further call returns 0 without reading, so a converter that
    // asks again still sees the end.
    if (!c.endOfRtf) {
        Frame f;
        // A read failure or any frame other than 'D' marks the RTF ended and the pipe broken, and
        // this call reports fceUserCancel.
        if (!readFrame(c.in, f) || f.type != frame::Data) {
            GlobalUnlock(c.buffer);
            c.endOfRtf = c.broken = true;
            return fceUserCancel;
        }
        // Capped by TransferSize and by the block size, so an oversized payload is cut rather than
        // written past the buffer; an empty payload copies nothing and sets endOfRtf.
        n = std::min<qsizetype>({f.payload.size(), TransferSize, qsizetype(GlobalSize(c.buffer))});
        std::memcpy(bytes, f.payload.constData(), size_t(n));
        c.endOfRtf = f.payload.isEmpty();
    }
    GlobalUnlock(c.buffer);
    return int32_t(n);
}

HostResult runConversion(const ConversionRequest& request, int in, int out) {
    // A FIFO would block the loader, a device feed it without end.
    if (!isRegularFile(request.libraryPath))
        return outcome(HostOutcome::NotLoaded, 0,
                       QFile::exists(request.libraryPath)
                           ? QStringLiteral("ce n'est pas un fichier ordinaire.")
                           : QStringLiteral("le fichier n'existe pas."));
    QLibrary library(request.libraryPath);
    if (!library.load()) return outcome(HostOutcome::NotLoaded, 0, library.errorString());
    const auto init = reinterpret_cast<PFN_InitConverter32>(library.resolve("InitConverter32"));
    const auto isFormatCorrect =
        reinterpret_cast<PFN_IsFormatCorrect32>(library.resolve("IsFormatCorrect32"));
    const auto foreignToRtf =
        reinterpret_cast<PFN_ForeignToRtf32>(library.resolve("ForeignToRtf32"));
    const auto rtfToForeign =
        reinterpret_cast<PFN_RtfToForeign32>(library.resolve("RtfToForeign32"));

    if (!init) return outcome(HostOutcome::NoInit);
    // A copy, because InitConverter32 takes a non-const char pointer and could write into it.
    QByteArray module = request.module;
    if (init(nullptr, module.data()) == 0) return outcome(HostOutcome::InitRefused);

    // The name in the local 8-bit encoding, which fileNameOf in the converter kit decodes back;
    // the class name and subset are empty strings.
    const GlobalBlock file(StringToGlobal(QFile::encodeName(request.fileName)));
    const GlobalBlock className(StringToGlobal({}));
    // One byte more than TransferSize: the kit's foreignToRtf sends the block size minus one per
    // call, so exactly 4096 bytes.
    const GlobalBlock buffer(GlobalAlloc(TransferSize + 1));
    conversion() = Conversion{in, out, buffer.get(), false, false};

    FCE result = fceNoErr;
    if (request.kind == ConversionKind::Import) {
        // A library without IsFormatCorrect32 is treated as not accepting the file.
        if (!isFormatCorrect || isFormatCorrect(file.get(), className.get()) == 0)
            return outcome(HostOutcome::WrongFormat);
        if (!foreignToRtf) return outcome(HostOutcome::NoEntryPoint);
        const GlobalBlock subset(StringToGlobal({}));
        result = foreignToRtf(file.get(), nullptr, buffer.get(), className.get(), subset.get(),
                              ImportRtfOut);
    } else {
        if (!rtfToForeign) return outcome(HostOutcome::NoEntryPoint);
        result = rtfToForeign(file.get(), nullptr, buffer.get(), className.get(), ExportRtfIn);
    }
    // Any other code, including fceUserCancel after the pipe broke, is reported as ConverterFailed
    // carrying that code.
    return result == fceNoErr ? outcome(HostOutcome::Done)
                              : outcome(HostOutcome::ConverterFailed, result);
}

} // namespace nib::host
