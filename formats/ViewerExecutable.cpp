/*
 * Builds and parses viewer executables laid out as the stub program, the deflated RTF, then an
 * 8-byte trailer holding both sizes. buildViewerExecutable writes the trailer through appendSize,
 * and compressedDocumentOf reads it back, accepting it only when the sizes account for the whole
 * file.
 */
#include "formats/ViewerExecutable.h"

#include "formats/ZlibStreams.h"
#include "platform/Errors.h"

#include <QFile>
#include <QtEndian>

#include <limits>

namespace nib {

namespace {

// Where the build puts the viewer program among the resources.
const char* const kStubResource = ":/nib/myrsc";

void appendSize(QByteArray& out, qsizetype size) {
    // A size past 32 bits cannot be stored in the trailer, so it is refused.
    if (size > std::numeric_limits<quint32>::max()) throw NibError(QStringLiteral("error"));
    char bytes[4];
    qToLittleEndian<quint32>(static_cast<quint32>(size), bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray viewerStub() {
    QFile resource(QString::fromLatin1(kStubResource));
    if (!resource.open(QIODevice::ReadOnly))
        throw NibError(QStringLiteral("Ressource %1 non trouvée").arg(QStringLiteral("MYRSC")));
    return resource.readAll();
}

QByteArray buildViewerExecutable(QByteArrayView stub, QByteArrayView rtf) {
    const QByteArray document = DeflateStream(rtf);
    QByteArray out;
    out.reserve(stub.size() + document.size() + 8);
    out.append(stub);
    out.append(document);
    appendSize(out, stub.size());
    appendSize(out, document.size());
    return out;
}

std::optional<QByteArrayView> compressedDocumentOf(QByteArrayView executable) {
    if (executable.size() < 8) return std::nullopt;
    const char* tail = executable.data() + executable.size() - 8;
    const quint64 stubSize = qFromLittleEndian<quint32>(tail);
    const quint64 documentSize = qFromLittleEndian<quint32>(tail + 4);
    // The sums are done in 64 bits, so they cannot wrap; for example, a stub of 1000 bytes and a
    // document of 200 bytes must make a file of exactly 1208 bytes.
    if (stubSize + documentSize + 8 != static_cast<quint64>(executable.size())) return std::nullopt;
    return executable.sliced(static_cast<qsizetype>(stubSize),
                             static_cast<qsizetype>(documentSize));
}

} // namespace nib
