// Markdown documents (GitHub's dialect), both ways.
#include "converters/plugins/common/ConverterKit.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace {

using namespace nib;

bool isMarkdown(const QString& path) {
    return convkit::looksLikeText(path);
}

FCE markdownToRtf(const QString& path, QByteArray& rtf) {
    QByteArray bytes;
    if (!convkit::readFile(path, bytes)) return fceOpenInFileErr;
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(bytes));
    rtf = writeRtf(document);
    return fceNoErr;
}

FCE rtfToMarkdown(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document)) return fceInvalidDoc;
    return convkit::writeFile(path, document.toMarkdown().toUtf8());
}

} // namespace

NIB_DEFINE_CONVERTER(isMarkdown, markdownToRtf, rtfToMarkdown)
