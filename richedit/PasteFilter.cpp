#include "richedit/PasteFilter.h"

#include <QMimeData>
#include <QUrl>

namespace nib {

QString withoutControlCharacters(QString text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
    });
    return text;
}

QMimeData* pasteableCopy(const QMimeData& source) {
    auto* copy = new QMimeData;
    if (source.hasImage()) copy->setImageData(source.imageData());
    if (source.hasHtml()) copy->setHtml(withoutControlCharacters(source.html()));
    if (source.hasText()) copy->setText(withoutControlCharacters(source.text()));
    if (source.hasUrls()) copy->setUrls(source.urls());
    return copy;
}

} // namespace nib
