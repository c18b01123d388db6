// nibtool lzh: the container's LZH codec on whole files, with its 4-byte size framing.
#include "Commands.h"
#include "FileIo.h"

#include "container/ContainerErrors.h"
#include "container/LzhCodec.h"

namespace nibtool {
namespace {

int runLzh(const Args& args) {
    if (args.size() != 3 || (args[0] != "compress" && args[0] != "decompress"))
        return fail("usage: nibtool lzh compress|decompress IN OUT");
    if (args[0] == "compress") {
        nib::MemoryStream in(readFile(args[1]));
        nib::MemoryStream out;
        nib::CompressStream(in, out);
        writeFile(args[2], out.bytes());
        return 0;
    }
    const std::vector<std::uint8_t> in = readFile(args[1]);
    try {
        // Expanded straight into the output file, a piece at a time.
        writeFileFrom(args[2], [&](const nib::ByteSink& sink) {
            nib::DecompressBytes(in, sink, {.rejectTruncated = true});
        });
    } catch (const nib::ECorruptFile&) {
        return fail("'" + args[1] + "' is not a complete compressed stream (damaged or cut)");
    }
    return 0;
}

const CommandRegistrar registrar({"lzh",
                                  "  nibtool lzh compress IN OUT      compress a file (LZH, size "
                                  "framing)\n"
                                  "  nibtool lzh decompress IN OUT    expand such a file\n",
                                  runLzh, false});

} // namespace
} // namespace nibtool
