// The registry file reader on arbitrary bytes: the tree it builds answers the lookups the
// converter discovery makes, and writes back.
#include "platform/RegistryText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    nib::RegistryTree tree = nib::parseRegistryText(bytes);
    for (const nib::RegistryKey& k : tree.keys)
        if (const nib::RegistryKey* found = tree.find(k.path))
            for (const auto& [name, value] : found->values)
                nib::findValue(*found, name);
    const nib::RegistryTree again = nib::parseRegistryText(nib::serializeRegistry(tree));
    nib::RegistryTree merged;
    merged.mergeMissing(tree);
    merged.mergeMissing(again);
    return 0;
}
