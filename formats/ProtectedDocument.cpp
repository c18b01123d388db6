/*
 * Reads and writes protected documents through a caller's long-lived container, with the document
 * held as the one stream named by kDocumentStream. Both the load and the write path clear the
 * container and zero its key through a scope guard, whether they return or throw. Loading wraps
 * the container's corruption handler, so damage is noted here and still reported to the earlier
 * handler, which is put back afterwards.
 */
#include "formats/ProtectedDocument.h"

#include "container/Blowfish.h"
#include "container/ContainerErrors.h"
#include "container/TZnStreams.h"
#include "platform/Errors.h"

namespace nib {

namespace {

const char* const kDocumentStream = "a";

// Leaves nothing of the document or of the password behind in the long-lived container.
struct ForgetAfterUse {
    TZnStreams& container;
    ~ForgetAfterUse() {
        container.Clear();
        std::fill(container.Key.begin(), container.Key.end(), '\0');
        container.Key.clear();
    }
};

} // namespace

QString noProtectedDocumentMessage(const QString& path) {
    return QStringLiteral("Impossible d'ouvrir le fichier %1\n"
                          "Ce fichier protégé ne contient pas de document.")
        .arg(path);
}

std::optional<QByteArray> loadProtectedDocument(TZnStreams& container, const QString& path) {
    // Declared before Restore, so on exit the handler comes back first and the container is
    // emptied last.
    ForgetAfterUse forget{container};
    bool corrupt = false;
    // The earlier handler is kept so whoever set it still hears of the damage.
    TZnStreams::TNotifyEvent reportedTo = container.OnCorrupt;
    container.OnCorrupt = [&](TZnStreams& sender) {
        corrupt = true;
        if (reportedTo) reportedTo(sender);
    };
    struct Restore {
        TZnStreams& c;
        TZnStreams::TNotifyEvent handler;
        ~Restore() { c.OnCorrupt = std::move(handler); }
    } restore{container, reportedTo};

    // Only EReadError is turned into damage here; any other error from loading propagates to the
    // caller.
    try {
        container.LoadFromFile(path.toStdString());
    } catch (const EReadError&) {
        // A record running past the end of the collection: damaged like any other.
        corrupt = true;
        if (reportedTo) reportedTo(container);
    }
    if (corrupt) return std::nullopt;
    const auto document = container.StreamData(kDocumentStream);
    // Read as an empty page, a container of other streams would be saved over as one.
    if (!document) throw NibError(noProtectedDocumentMessage(path));
    return QByteArray(reinterpret_cast<const char*>(document->data()),
                      static_cast<qsizetype>(document->size()));
}

QByteArray protectedDocumentBytes(TZnStreams& container, QByteArrayView rtf,
                                  const std::string& key) {
    ForgetAfterUse forget{container};
    // Cleared first, so streams left by the last loaded file are not saved along with the
    // document.
    container.Clear();
    container.AddStream(kDocumentStream, MemoryStream(std::string_view(
                                             rtf.data(), static_cast<std::size_t>(rtf.size()))));
    container.Compressed = true;
    container.Encrypted = true;
    container.Key = key;
    QByteArray file;
    container.SaveTo([&](std::span<const std::uint8_t> piece) {
        file.append(reinterpret_cast<const char*>(piece.data()),
                    static_cast<qsizetype>(piece.size()));
    });
    return file;
}

bool usableKey(const std::string& key) {
    // An empty key is accepted without asking the cipher.
    if (key.empty()) return true;
    if (key.size() > kMaxKeyLength) return false;
    CipherState state;
    return CipherSetKey(state, key);
}

} // namespace nib
