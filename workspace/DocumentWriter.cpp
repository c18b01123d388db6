#include "workspace/DocumentWriter.h"

#include "container/TZnStreams.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/EditorContent.h"
#include "formats/ProtectedDocument.h"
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

bool writeDocument(const TRichEdit98& editor, const QString& path, DocumentForm form) {
    QByteArray bytes;
    if (form == DocumentForm::Nib) {
        std::optional<std::string> key = askKeyToSave();
        if (!key) return false;
        BusyCursor busy;
        TZnStreams container; // of this save alone: nothing of it outlives the write
        bytes = protectedDocumentBytes(container, editor.streamOut(StreamFormat::Rtf), *key);
        std::fill(key->begin(), key->end(), '\0');
    } else {
        BusyCursor busy;
        bytes = encodeDocument(form, sourceOf(editor));
    }
    BusyCursor busy;
    writeFileAtomically(path, bytes, form == DocumentForm::Exe);
    return true;
}

} // namespace nib
