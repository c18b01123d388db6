#include "container/TZnStreams.h"

#include "container/Blowfish.h"
#include "container/ContainerErrors.h"
#include "container/FileBytes.h"
#include "container/LzhCodec.h"
#include "container/StreamNames.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace nib {
namespace {

constexpr std::uint8_t kCompressedFlag = 0x26; // '&'
constexpr std::uint8_t kEncryptedFlag = 0x2A;  // '*'
constexpr std::uint8_t kClearFlag = 0x20;      // ' '
constexpr std::array<std::uint8_t, 8> kSignature = {1, 2, 3, 4, 5, 6, 7, 8};

void writeInt32(MemoryStream& stream, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
    stream.write(bytes, 4);
}

std::int32_t readInt32(MemoryStream& stream) {
    std::uint8_t b[4];
    stream.readBuffer(b, 4);
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                     std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

} // namespace

TZnStreams::~TZnStreams() {
    Clear();
    std::fill(Key.begin(), Key.end(), '\0');
}

void TZnStreams::AddStream(std::string_view name, MemoryStream* stream) {
    if (name.empty() || stream == nullptr) return;
    if (name.size() > 0xFFFF) // the file stores name lengths in two bytes
        throw std::length_error("Nom de flux trop long (65535 octets au plus)");
    stream->setPosition(0);
    MemoryStream copy;
    copy.write(stream->bytes());
    stream->setPosition(stream->size());
    store(name, std::move(copy));
}

void TZnStreams::store(std::string_view name, MemoryStream data) {
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    if (at != entries_.end() && CompareNames(at->name, name) == 0)
        at->data = std::move(data);
    else
        entries_.insert(at, Entry{std::string(name), std::move(data)});
}

void TZnStreams::GetStream(std::string_view name, MemoryStream& destination) const {
    if (name.empty()) return;
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    if (at != entries_.end() && CompareNames(at->name, name) == 0)
        destination.write(at->data.bytes());
    destination.setPosition(0);
}

void TZnStreams::Clear() {
    entries_.clear();
}

std::vector<TZnStreams::EntryInfo> TZnStreams::Entries() const {
    std::vector<EntryInfo> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back({e.name, e.data.size()});
    return out;
}

void TZnStreams::SaveToFile(const std::string& fileName) {
    MemoryStream file;
    SaveToStream(file);
    WriteFileBytes(fileName, file.bytes());
}

void TZnStreams::LoadFromFile(const std::string& fileName) {
    MemoryStream file(ReadFileBytes(fileName));
    LoadFromStream(file);
}

void TZnStreams::SaveToStream(MemoryStream& destination) {
    const bool encipher = Encrypted && !Key.empty();
    // A refused key would leave the document in the clear behind the "enciphered" flag;
    // saving under it is refused instead, before anything is written.
    if (encipher && !CipherAcceptsKey(Key))
        throw ECipherError("Ce mot de passe ne peut pas servir au chiffrement : choisissez-en un "
                           "autre");
    MemoryStream collection;
    WriteCollection(collection);

    MemoryStream payload;
    if (Compressed) {
        collection.setPosition(0);
        CompressStream(collection, payload);
    } else {
        payload = std::move(collection);
    }
    if (encipher) EncryptStream(payload, Key);

    const std::uint8_t flags[2] = {Compressed ? kCompressedFlag : kClearFlag,
                                   encipher ? kEncryptedFlag : kClearFlag};
    destination.write(flags, 2);
    destination.write(payload.bytes());
}

void TZnStreams::LoadFromStream(MemoryStream& source) {
    std::string workingKey = Key;

    // A source under two bytes has no flags: it is read as clear and uncompressed, so the
    // signature check below reports it.
    source.setPosition(0);
    std::uint8_t flags[2] = {kClearFlag, kClearFlag};
    source.read(flags, 2);
    const bool compressed = flags[0] == kCompressedFlag;
    const bool encrypted = flags[1] == kEncryptedFlag;
    MemoryStream payload;
    if (source.remaining() > 0)
        payload.write(source.bytes().subspan(static_cast<std::size_t>(source.position())));

    if (encrypted) {
        if (OnAskForKey) workingKey = OnAskForKey(*this);
        try {
            DecryptStream(payload, workingKey);
        } catch (const std::exception&) {
            DoCorrupt();
        }
    }
    payload.setPosition(0);
    if (!compressed && !CheckSignature(payload)) return;

    MemoryStream expanded;
    MemoryStream* collection = &payload;
    if (compressed) {
        try {
            // A truncated file is reported rather than read on with made-up zero bytes.
            DecompressStream(payload, expanded, {MaxCollectionSize, true});
        } catch (const std::exception&) {
            DoCorrupt();
        }
        collection = &expanded;
    }
    collection->setPosition(0);
    ReadCollection(*collection);

    Key = std::move(workingKey);
    Compressed = compressed;
    Encrypted = encrypted;
}

void TZnStreams::WriteCollection(MemoryStream& stream) const {
    stream.write(kSignature.data(), kSignature.size());
    writeInt32(stream, static_cast<std::int32_t>(entries_.size()));
    for (const auto& e : entries_) {
        if (e.data.size() > std::numeric_limits<std::int32_t>::max())
            throw std::length_error("Flux trop grand pour le fichier (2 Go au plus)");
        WriteName(stream, e.name);
        writeInt32(stream, static_cast<std::int32_t>(e.data.size()));
        stream.write(e.data.bytes());
    }
}

void TZnStreams::ReadCollection(MemoryStream& stream) {
    if (!CheckSignature(stream)) return;
    Clear();
    stream.setPosition(kSignature.size());
    const std::int32_t count = readInt32(stream);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = ReadName(stream);
        const std::int32_t length = readInt32(stream);
        // Lengths are checked against what the stream holds before anything is allocated.
        if (length < 0 || length > stream.remaining()) throw EReadError();
        MemoryStream data;
        data.write(stream.bytes().subspan(static_cast<std::size_t>(stream.position()),
                                          static_cast<std::size_t>(length)));
        stream.setPosition(stream.position() + length);
        if (!name.empty()) store(name, std::move(data));
    }
}

void TZnStreams::WriteName(MemoryStream& stream, std::string_view name) {
    const auto length = static_cast<std::uint16_t>(name.size());
    const std::uint8_t bytes[2] = {std::uint8_t(length), std::uint8_t(length >> 8)};
    stream.write(bytes, 2);
    stream.write(name.data(), length);
}

std::string TZnStreams::ReadName(MemoryStream& stream) {
    std::uint8_t bytes[2];
    stream.readBuffer(bytes, 2);
    const std::size_t length = bytes[0] | std::size_t(bytes[1]) << 8;
    std::string name(length, '\0');
    stream.readBuffer(name.data(), length);
    return name;
}

bool TZnStreams::CheckSignature(MemoryStream& stream) {
    const bool matches =
        stream.size() >= 8 && std::equal(kSignature.begin(), kSignature.end(), stream.data());
    if (!matches) DoCorrupt();
    return matches;
}

void TZnStreams::DoCorrupt() {
    if (OnCorrupt) OnCorrupt(*this);
}

} // namespace nib
