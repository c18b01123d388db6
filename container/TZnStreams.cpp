/*
 * Keeps named byte streams in a vector sorted by case-folded name and moves them to and from one
 * file image. Saving writes two flag bytes, then the collection (signature, entry count, then each
 * name and data with little-endian lengths), passed through the LZH compressor and the stream
 * cipher as Compressed, Encrypted and Key ask. Loading reads the flags, deciphers and expands the
 * payload, then rebuilds the entries, and sets Key and the flags at the end. Bad signatures and
 * decode failures go to OnCorrupt, while records that run past the end throw EReadError.
 */
#include "container/TZnStreams.h"

#include "container/Blowfish.h"
#include "container/ContainerErrors.h"
#include "container/FileBytes.h"
#include "container/LargeBuffers.h"
#include "container/LzhCodec.h"
#include "container/StreamNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace nib {
namespace {

// The first flag byte is kCompressedFlag or kClearFlag, the second kEncryptedFlag or kClearFlag;
// on load, any byte other than the set flag counts as clear.
constexpr std::uint8_t kCompressedFlag = 0x26; // '&'
constexpr std::uint8_t kEncryptedFlag = 0x2A;  // '*'
constexpr std::uint8_t kClearFlag = 0x20;      // ' '
// Opens every serialised collection; CheckSignature compares these eight bytes.
constexpr std::array<std::uint8_t, 8> kSignature = {1, 2, 3, 4, 5, 6, 7, 8};

// Little-endian: 0x01020304 becomes 04 03 02 01, the order Reader::int32 puts back together.
std::array<std::uint8_t, 4> int32Bytes(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

} // namespace

// Reads the collection in place; a read past its end raises EReadError and reads nothing.
class TZnStreams::Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t remaining() const { return bytes_.size() - at_; }
    void skip(std::size_t n) { take(n); }
    // Checks before it advances, so on EReadError the position stays and no span past the end is
    // made.
    std::span<const std::uint8_t> take(std::size_t n) {
        if (remaining() < n) throw EReadError();
        const auto piece = bytes_.subspan(at_, n);
        at_ += n;
        return piece;
    }
    std::int32_t int32() {
        const auto b = take(4);
        return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                         std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

TZnStreams::~TZnStreams() {
    Clear();
    // The key bytes are overwritten, not only freed, when the set goes away.
    std::fill(Key.begin(), Key.end(), '\0');
}

namespace {

// The file stores name lengths in two bytes.
void checkNameLength(std::string_view name) {
    if (name.size() > 0xFFFF)
        throw std::length_error("Nom de flux trop long (65535 octets au plus)");
}

} // namespace

void TZnStreams::AddStream(std::string_view name, MemoryStream* stream) {
    if (name.empty() || stream == nullptr) return;
    checkNameLength(name);
    MemoryStream copy;
    // The copy takes the whole stream whatever its position; the source is then left at its end,
    // as if read through.
    copy.write(stream->bytes());
    stream->setPosition(stream->size());
    store(name, std::move(copy));
}

void TZnStreams::AddStream(std::string_view name, MemoryStream&& stream) {
    if (name.empty()) return;
    checkNameLength(name);
    // The stored stream is rewound, so its data starts at position 0 like a copied one.
    stream.setPosition(0);
    store(name, std::move(stream));
}

void TZnStreams::store(std::string_view name, MemoryStream data) {
    // A binary search under CompareNames keeps entries_ sorted; a name equal but for case replaces
    // the data and keeps the name as first stored, so adding "DOC" after "doc" still lists "doc".
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    if (at != entries_.end() && CompareNames(at->name, name) == 0)
        at->data = std::move(data);
    else
        entries_.insert(at, Entry{std::string(name), std::move(data)});
}

std::vector<TZnStreams::Entry>::const_iterator TZnStreams::find(std::string_view name) const {
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    // Returns end() both when the name sorts past every entry and when lower_bound lands on a
    // different name.
    return at != entries_.end() && CompareNames(at->name, name) == 0 ? at : entries_.end();
}

void TZnStreams::GetStream(std::string_view name, MemoryStream& destination) const {
    if (name.empty()) return;
    // The bytes are written at the destination's current position, possibly over existing content,
    // before the rewind.
    if (const auto data = StreamData(name)) destination.write(*data);
    destination.setPosition(0);
}

std::optional<std::span<const std::uint8_t>> TZnStreams::StreamData(std::string_view name) const {
    const auto at = find(name);
    if (at == entries_.end()) return std::nullopt;
    return at->data.bytes();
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
    AtomicFileWriter file(fileName);
    SaveTo([&](std::span<const std::uint8_t> piece) { file.write(piece); });
    // Only commit() puts the file in place; an exception from SaveTo skips it.
    file.commit();
}

void TZnStreams::LoadFromFile(const std::string& fileName) {
    // Read once; the payload is deciphered where it lies.
    LoadFromBytes(ReadFileBytes(fileName));
}

void TZnStreams::LoadFromBytes(std::vector<std::uint8_t> file) {
    // Under two bytes there are no flags: the file is read as clear and uncompressed, so the
    // signature check reports it.
    const std::uint8_t c = file.size() > 0 ? file[0] : kClearFlag;
    const std::uint8_t e = file.size() > 1 ? file[1] : kClearFlag;
    // The payload span points into file, which is passed on as owner so the last entry can keep
    // that memory.
    LoadPayload(c, e, std::span(file).subspan(std::min<std::size_t>(file.size(), 2)), file);
}

void TZnStreams::SaveToStream(MemoryStream& destination) {
    SaveTo([&](std::span<const std::uint8_t> piece) { destination.write(piece); });
}

void TZnStreams::SaveTo(const ByteSink& destination) {
    // When Encrypted is set but Key is empty, the file is written in the clear and its second flag
    // says so.
    const bool encipher = Encrypted && !Key.empty();
    // A refused key would leave the document in the clear behind the "enciphered" flag;
    // saving under it is refused instead, before anything is written.
    CipherState cipher;
    if (encipher && !CipherSetKey(cipher, Key))
        throw ECipherError("Ce mot de passe ne peut pas servir au chiffrement : choisissez-en un "
                           "autre");
    // Computed before the flags go out, so a stream that is too long throws with nothing written;
    // the compressed path also uses it to size its buffer exactly.
    const std::uint64_t collectionSize = CollectionSize(); // checks the lengths first
    const std::uint8_t flags[2] = {Compressed ? kCompressedFlag : kClearFlag,
                                   encipher ? kEncryptedFlag : kClearFlag};
    // Uncompressed saves go straight to the sink, through the encipherer when needed, and finish()
    // ends the enciphered output.
    if (!Compressed) {
        destination(flags);
        if (!encipher) {
            WriteCollection(destination);
            return;
        }
        StreamEncipherer enciphered(cipher, destination);
        WriteCollection([&](std::span<const std::uint8_t> piece) { enciphered.write(piece); });
        enciphered.finish();
        return;
    }
    // The compressor parses the collection as one piece of memory.
    MemoryStream payload;
    {
        MemoryStream collection;
        collection.reserve(static_cast<std::size_t>(collectionSize));
        WriteCollection([&](std::span<const std::uint8_t> piece) { collection.write(piece); });
        collection.setPosition(0);
        CompressStream(collection, payload, Compression);
    }
    // The flags are written only after compression has succeeded, so a failing compressor leaves
    // the sink untouched.
    destination(flags);
    if (!encipher) {
        destination(payload.bytes());
        return;
    }
    StreamEncipherer enciphered(cipher, destination);
    enciphered.write(payload.bytes());
    enciphered.finish();
}

void TZnStreams::LoadFromStream(MemoryStream& source) {
    // The caller's stream stays as it is: its bytes are copied once.
    std::vector<std::uint8_t> file(source.bytes().begin(), source.bytes().end());
    // The source is left at its end, as though the loader had read it.
    source.setPosition(source.size());
    LoadFromBytes(std::move(file));
}

void TZnStreams::LoadPayload(std::uint8_t c, std::uint8_t e, std::span<std::uint8_t> payload,
                             std::vector<std::uint8_t>& owner) {
    // Works on a copy so that Key changes only at the end of the load.
    std::string workingKey = Key;
    const bool compressed = c == kCompressedFlag;
    const bool encrypted = e == kEncryptedFlag;

    if (encrypted) {
        // A handler's answer replaces Key for deciphering; without a handler, Key itself is tried.
        if (OnAskForKey) workingKey = OnAskForKey(*this);
        try {
            // DecryptBytes deciphers in place and returns the plain length, which trims the
            // payload to the clear bytes.
            payload = payload.first(DecryptBytes(payload, workingKey));
        } catch (const std::exception&) {
            DoCorrupt();
        }
    }
    // Compressed data carries no signature of its own; its expanded collection is checked in
    // ReadCollection.
    if (!compressed && !CheckSignature(payload)) return;

    if (compressed) {
        MemoryStream expanded;
        try {
            // A truncated file is reported rather than read on with made-up zero bytes.
            DecompressBytes(payload, expanded, {MaxCollectionSize, true});
        } catch (const std::exception&) {
            DoCorrupt();
        }
        std::vector<std::uint8_t> collection = expanded.takeBytes();
        // The expanded vector is both the bytes read and their owner, so the last entry takes over
        // its memory.
        ReadCollection(collection, collection);
    } else {
        ReadCollection(payload, owner);
    }

    // A save after a load repeats the loaded file's key and flags.
    Key = std::move(workingKey);
    Compressed = compressed;
    Encrypted = encrypted;
}

std::uint64_t TZnStreams::CollectionSize() const {
    // The signature plus the entry count, then for each entry 2 length bytes, the name, 4 length
    // bytes and the data: one entry "doc" of 10 bytes gives 12 + 2 + 3 + 4 + 10 = 31.
    std::uint64_t size = kSignature.size() + 4;
    for (const auto& e : entries_) {
        // Each data length is written as a signed 32-bit field.
        if (e.data.size() > std::numeric_limits<std::int32_t>::max())
            throw std::length_error("Flux trop grand pour le fichier (2 Go au plus)");
        size += 2 + e.name.size() + 4 + static_cast<std::uint64_t>(e.data.size());
    }
    return size;
}

void TZnStreams::WriteCollection(const ByteSink& out) const {
    out(kSignature);
    out(int32Bytes(static_cast<std::int32_t>(entries_.size())));
    for (const auto& e : entries_) {
        // Names fit their two-byte length, because AddStream rejects longer ones and loaded names
        // were read through that same field.
        WriteName(out, e.name);
        out(int32Bytes(static_cast<std::int32_t>(e.data.size())));
        out(e.data.bytes());
    }
}

void TZnStreams::ReadCollection(std::span<const std::uint8_t> collection,
                                std::vector<std::uint8_t>& owner) {
    if (!CheckSignature(collection)) return;
    // Only a collection with a valid signature replaces the current entries.
    Clear();
    Reader reader(collection);
    reader.skip(kSignature.size());
    // A count of zero or below reads no entries.
    const std::int32_t count = reader.int32();
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = ReadName(reader);
        const std::int32_t length = reader.int32();
        // Lengths are checked against what the collection holds before anything is
        // allocated.
        if (length < 0) throw EReadError();
        // take throws when the length exceeds the bytes left, before LargeByteCopy allocates
        // anything.
        const auto data = reader.take(static_cast<std::size_t>(length));
        // The data of an unnamed entry is still consumed, which keeps the reader on the next
        // record.
        if (name.empty()) continue;
        if (i + 1 < count || owner.empty()) {
            store(name, MemoryStream(LargeByteCopy(data.data(), data.size())));
            continue;
        }
        // The last entry (the only one, in a document) moves its data to the front of the
        // memory it lies in and keeps that memory: no second buffer as large as the file.
        std::memmove(owner.data(), data.data(), data.size());
        // Shrinking keeps the allocation, so the moved bytes stay put; the reader is not used
        // again, since this is the final iteration.
        owner.resize(data.size());
        store(name, MemoryStream(std::move(owner)));
        owner.clear();
    }
}

void TZnStreams::WriteName(const ByteSink& out, std::string_view name) {
    const auto length = static_cast<std::uint16_t>(name.size());
    const std::uint8_t bytes[2] = {std::uint8_t(length), std::uint8_t(length >> 8)};
    out(bytes);
    out({reinterpret_cast<const std::uint8_t*>(name.data()), length});
}

std::string TZnStreams::ReadName(Reader& reader) {
    const auto b = reader.take(2);
    // Two bytes, little-endian, so 05 00 means five name bytes.
    const std::size_t length = b[0] | std::size_t(b[1]) << 8;
    const auto bytes = reader.take(length);
    return std::string(bytes.begin(), bytes.end());
}

bool TZnStreams::CheckSignature(std::span<const std::uint8_t> stream) {
    const bool matches =
        stream.size() >= 8 && std::equal(kSignature.begin(), kSignature.end(), stream.begin());
    // Every signature failure is reported, and the callers then return without touching the
    // entries.
    if (!matches) DoCorrupt();
    return matches;
}

void TZnStreams::DoCorrupt() {
    // With no OnCorrupt handler the failure passes silently.
    if (OnCorrupt) OnCorrupt(*this);
}

} // namespace nib
