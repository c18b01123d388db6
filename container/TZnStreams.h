#pragma once
// A set of named byte streams kept in memory and saved to one file: the collection is
// serialised, then optionally LZH-compressed, then optionally enciphered under Key, behind
// two flag bytes. Load failures are reported only through OnCorrupt.

#include "container/ByteSink.h"
#include "container/LzhCodec.h"
#include "container/MemoryStream.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nib {

class TZnStreams {
public:
    using TOnAskForKey = std::function<std::string(TZnStreams& sender)>;
    using TNotifyEvent = std::function<void(TZnStreams& sender)>;

    struct EntryInfo {
        std::string name;
        std::int64_t size;
    };

    TZnStreams() = default;
    ~TZnStreams();
    TZnStreams(const TZnStreams&) = delete;
    TZnStreams& operator=(const TZnStreams&) = delete;

    bool Compressed = true;
    bool Encrypted = false;
    std::string Key; // key bytes (see PasswordToKey); empty means no encipherment on save
    TOnAskForKey OnAskForKey;
    TNotifyEvent OnCorrupt;
    // How a compressed save parses the collection.
    CompressOptions Compression;
    // Largest expanded collection a load accepts; a file claiming more is reported corrupt.
    std::int64_t MaxCollectionSize = std::numeric_limits<std::int32_t>::max();

    // Copies the whole stream (from its first byte; it ends at its end) under the name,
    // replacing the data of an entry with the same name in any case. An empty name or no
    // stream changes nothing.
    void AddStream(std::string_view name, MemoryStream* stream);
    // The same, storing the stream itself instead of a copy: for large data the caller no
    // longer needs.
    void AddStream(std::string_view name, MemoryStream&& stream);
    // Appends the named entry's data at the destination's position, then sets the position
    // to 0. An empty name does nothing at all; a missing name only resets the position.
    void GetStream(std::string_view name, MemoryStream& destination) const;
    void Clear();
    // The named entry's data, read in place (valid until the entries change), or nullopt.
    std::optional<std::span<const std::uint8_t>> StreamData(std::string_view name) const;

    // Entries in their stored order, with their names as first stored.
    std::vector<EntryInfo> Entries() const;

    // Writes through a temporary file in the target folder and renames it over the target,
    // so a failure leaves any old file intact. Throws EFileError or ECipherError.
    void SaveToFile(const std::string& fileName);
    // Throws EFileError when the file cannot be read, EReadError for a record that runs past
    // the end of the collection; every other failure goes to OnCorrupt.
    void LoadFromFile(const std::string& fileName);

    // Throws ECipherError, before writing anything, when Encrypted is set and Key is too
    // long or refused by the cipher.
    void SaveToStream(MemoryStream& destination);
    // The same, handing the file's bytes on in pieces; without compression the collection is
    // enciphered and passed on through a small buffer, never held whole.
    void SaveTo(const ByteSink& destination);
    void LoadFromStream(MemoryStream& source);
    // The same on a file's bytes, taken over: they are deciphered in place, and the last
    // entry keeps their memory for its data instead of a copy.
    void LoadFromBytes(std::vector<std::uint8_t> file);

private:
    struct Entry {
        std::string name;
        MemoryStream data;
    };

    class Reader;

    // The file's flags c and e, then its payload, which is deciphered in place.
    void LoadPayload(std::uint8_t c, std::uint8_t e, std::span<std::uint8_t> payload,
                     std::vector<std::uint8_t>& owner);
    // Throws std::length_error for data too long for its length field.
    std::uint64_t CollectionSize() const;
    void WriteCollection(const ByteSink& out) const;
    // The collection lies in owner's memory, which the last entry may take over.
    void ReadCollection(std::span<const std::uint8_t> collection, std::vector<std::uint8_t>& owner);
    static void WriteName(const ByteSink& out, std::string_view name);
    static std::string ReadName(Reader& reader);
    bool CheckSignature(std::span<const std::uint8_t> stream);
    std::vector<Entry>::const_iterator find(std::string_view name) const;
    void DoCorrupt();
    void store(std::string_view name, MemoryStream data);

    std::vector<Entry> entries_; // sorted by name without regard to case
};

} // namespace nib
