#include "formats/DocumentReading.h"

#include "container/TZnStreams.h"
#include "formats/DocumentFiles.h"
#include "formats/DocumentForm.h"
#include "formats/ProtectedDocument.h"
#include "formats/ViewerExecutable.h"
#include "formats/ZlibStreams.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

namespace nib {

std::optional<QByteArray> readDocumentFile(const QString& path,
                                           const std::function<std::string()>& askKey) {
    const QString suffix = QFileInfo(path).suffix();
    const DocumentFormInfo* info =
        suffix.isEmpty() ? nullptr : infoOfExtension(QLatin1Char('.') + suffix);
    const DocumentForm form = info ? info->form : DocumentForm::PlainText;
    // A FIFO would block the read and a device would feed it without end.
    if (QFileInfo::exists(path) && !isRegularFile(path))
        throw NibError(QStringLiteral("Impossible d'ouvrir le fichier %1\n"
                                      "Ce n'est pas un fichier ordinaire.")
                           .arg(path));
    if (form == DocumentForm::Nib) {
        // A container of its own: nothing of the document or its key outlives the read.
        TZnStreams container;
        container.MaxCollectionSize = kMaxDocumentBytes;
        container.OnAskForKey = [&](TZnStreams&) { return askKey ? askKey() : std::string(); };
        return loadProtectedDocument(container, path);
    }
    // A file too large to be a document as it stands is refused before it is read.
    if (QFileInfo(path).size() > kMaxDocumentBytes) throw NibError(documentTooLargeMessage());
    QByteArray bytes = readWholeFile(path);
    if (form == DocumentForm::Rtc) return InflateStream(bytes);
    if (form == DocumentForm::Exe)
        if (const std::optional<QByteArrayView> carried = compressedDocumentOf(bytes))
            return InflateStream(*carried);
    return bytes;
}

} // namespace nib
