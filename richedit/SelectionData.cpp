#include "richedit/SelectionData.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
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

SelectionData::SelectionData(const QTextCursor& selection,
                             std::function<QByteArray(const QTextCursor&)> rtfOf, QByteArray origin)
    : selection_(selection), rtfOf_(std::move(rtfOf)), origin_(std::move(origin)),
      text_(plainTextOfSelection(selection.selectedText())) {
    watch_ = connect(selection.document(), &QTextDocument::contentsChange, this, [this] {
        changed_ = true;
        disconnect(watch_);
    });
    // The clipboard keeps what it was given until the next copy, whatever the document
    // becomes meanwhile.
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, [this, clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && clipboard->mimeData(mode) == this) keep();
    });
}

SelectionData::~SelectionData() = default;

bool SelectionData::holdsPicture() const {
    if (!picture_) {
        picture_ = false;
        if (!rich()) return false;
        const int start = selection_.selectionStart();
        const int end = selection_.selectionEnd();
        const QTextDocument* doc = selection_.document();
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end && !*picture_;
             b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() < end && f.position() + f.length() > start &&
                    f.charFormat().isImageFormat()) {
                    picture_ = true;
                    break;
                }
            }
    }
    return *picture_;
}

QStringList SelectionData::formats() const {
    if (!rich()) return {kText};
    QStringList all{kText, kHtml, kOdf};
    if (holdsPicture()) all << kRtf << kOrigin;
    return all;
}

bool SelectionData::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

void SelectionData::keep() const {
    if (made_ || !rich()) return;
    made_ = true;
    const QTextDocumentFragment fragment(selection_);
    html_ = fragment.toHtml().toUtf8();
    QBuffer odf(&odf_);
    odf.open(QIODevice::WriteOnly);
    QTextDocumentWriter(&odf, "ODF").write(fragment);
    if (holdsPicture() && rtfOf_) rtf_ = rtfOf_(selection_);
}

QVariant SelectionData::retrieveData(const QString& mimeType, QMetaType) const {
    if (mimeType == kText) return text_;
    if (!rich()) return {};
    keep();
    if (mimeType == kHtml) return html_;
    if (mimeType == kOdf) return odf_;
    if (mimeType == kRtf && !rtf_.isEmpty()) return rtf_;
    if (mimeType == kOrigin && !rtf_.isEmpty()) return origin_;
    return {};
}

} // namespace nib
