// Loading any file: corruption events or a read error, never a fault. What loads saves and
// reloads to the same entries.
#include "container/ContainerErrors.h"
#include "container/TZnStreams.h"

#include <cstdlib>

namespace {

std::vector<std::pair<std::string, std::string>> contents(const nib::TZnStreams& z) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : z.Entries()) {
        nib::MemoryStream data;
        z.GetStream(e.name, data);
        out.emplace_back(e.name, std::string(data.view()));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib;
    TZnStreams z;
    z.MaxCollectionSize = 1 << 16; // several windows and blocks, quick runs
    bool corrupt = false;
    z.OnCorrupt = [&](TZnStreams&) { corrupt = true; };
    z.OnAskForKey = [](TZnStreams&) { return std::string("fuzz"); };
    MemoryStream file(std::vector<std::uint8_t>(data, data + size));
    try {
        z.LoadFromStream(file);
    } catch (const EReadError&) {
        return 0;
    }
    if (corrupt) return 0;

    MemoryStream saved;
    try {
        z.SaveToStream(saved);
    } catch (const ECipherError&) {
        return 0; // a loaded key the cipher refuses for saving
    }
    TZnStreams back;
    back.OnAskForKey = [](TZnStreams&) { return std::string("fuzz"); };
    back.OnCorrupt = [](TZnStreams&) { std::abort(); };
    saved.setPosition(0);
    back.LoadFromStream(saved);
    if (contents(back) != contents(z)) std::abort();
    return 0;
}
