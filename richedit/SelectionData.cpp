/*
 * Offers the selection's plain text at once, converted when the object is built, and its rich
 * forms from one copy of the selection made lazily. A watch on the document sets changed_ at its
 * first change; from then on, unless keep has already copied the selection, only plain text is
 * offered. Taking the clipboard calls keep. HTML, ODF and RTF are each made from that copy on
 * first request and cached.
 */
#include "richedit/SelectionData.h"

#include "richedit/PartCopy.h"
#include "richedit/rtf/Rtf.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <utility>

namespace nib {

namespace {

const QString kText = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

} // namespace

const QString SelectionData::kRtf = QStringLiteral("application/x-nib-rtf");
const QString SelectionData::kOrigin = QStringLiteral("application/x-nib-document");

QString plainTextOfSelection(QString selected) {
    for (QChar& c : selected) {
        switch (c.unicode()) {
        case 0xfdd0: // a table's borders
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = u'\n';
            break;
        case QChar::Nbsp:
            c = u' ';
            break;
        default:
            break;
        }
    }
    return selected;
}

SelectionData::SelectionData(const QTextCursor& selection, QByteArray origin)
    : selection_(selection), origin_(std::move(origin)),
      text_(plainTextOfSelection(selection.selectedText())) {
    // One change is enough to end the rich forms, so the watch disconnects itself after the first.
    watch_ = connect(selection.document(), &QTextDocument::contentsChange, this, [this] {
        changed_ = true;
        disconnect(watch_);
    });
    // The clipboard keeps what it was given until the next copy, whatever the document
    // becomes meanwhile.
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
        // Only when this object is the clipboard's current data; the primary selection never
        // forces a copy.
        if (mode == QClipboard::Clipboard && clipboard->mimeData(mode) == this) keep();
    });
}

SelectionData::~SelectionData() = default;

QStringList SelectionData::formats() const {
    // Once the document changed before a copy was made, the rich formats vanish from the list too.
    if (!rich()) return {kText};
    return {kText, kHtml, kOdf, kRtf, kOrigin};
}

bool SelectionData::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

void SelectionData::keep() const {
    // made_ makes a second call a no-op, so the copy reflects the document at the first call.
    if (made_ || !rich()) return;
    made_ = true;
    part_ = documentOfPart(selection_);
}

const QTextDocument* SelectionData::part() const {
    keep();
    return part_.get();
}

QVariant SelectionData::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType == kText) return text_;
    if (mimeType == kOrigin) return rich() ? QVariant(origin_) : QVariant();
    const QTextDocument* copy = part();
    if (!copy) return {};
    if (mimeType == kHtml) {
        // An empty cache means not yet made; each form is built at most once per object, unless
        // its output was empty.
        if (html_.isEmpty()) html_ = copy->toHtml().toUtf8();
        return html_;
    }
    if (mimeType == kOdf) {
        if (odf_.isEmpty()) {
            QBuffer odf(&odf_);
            odf.open(QIODevice::WriteOnly);
            QTextDocumentWriter(&odf, "ODF").write(copy);
        }
        return odf_;
    }
    if (mimeType == kRtf) {
        if (rtf_.isEmpty()) rtf_ = writeRtf(*copy);
        return rtf_;
    }
    return {};
}

} // namespace nib
