#include "workspace/DocumentWriter.h"

#include "container/TZnStreams.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/EditorContent.h"
#include "formats/ProtectedDocument.h"
#include "platform/SecretBytes.h"
#include "richedit/TRichEdit98.h"
#include "workspace/PasswordQuestions.h"

#include <QApplication>

namespace nib {

namespace {

// The hourglass while the document is encoded and written.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool writeDocument(const TRichEdit98& editor, const QString& path, DocumentForm form,
                   std::string* keyUsed) {
    QByteArray bytes;
    SecretBytes secret; // wiped however the write ends, unless handed to the caller
    std::string& key = secret.bytes;
    if (form == DocumentForm::Nib) {
        std::optional<std::string> asked = askKeyToSave();
        if (!asked) return false;
        key.swap(*asked);
        BusyCursor busy;
        TZnStreams container; // of this save alone: nothing of it outlives the write
        bytes = protectedDocumentBytes(container, editor.streamOut(StreamFormat::Rtf), key);
    } else {
        BusyCursor busy;
        bytes = encodeDocument(form, sourceOf(editor));
    }
    BusyCursor busy;
    writeFileAtomically(path, bytes, form == DocumentForm::Exe);
    if (keyUsed) keyUsed->swap(key);
    return true;
}

} // namespace nib
