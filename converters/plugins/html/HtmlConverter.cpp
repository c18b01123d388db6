// HTML documents, both ways.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/html/HtmlNesting.h"
#include "richedit/rtf/Rtf.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace {

using namespace nib;

bool isHtml(const QString& path) {
    return convkit::looksLikeText(path);
}

FCE htmlToRtf(const QString& path, QByteArray& rtf) {
    QByteArray bytes;
    if (!convkit::readFile(path, bytes)) return fceOpenInFileErr;
    // The page's own charset declaration or byte order mark, else UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    convkit::ImportedDocument document(path);
    document.setHtml(convkit::flattenDeepNesting(decoder.decode(bytes)));
    convkit::resolveRelativeFontSizes(document);
    rtf = writeRtf(document);
    return fceNoErr;
}

FCE rtfToHtml(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document)) return fceInvalidDoc;
    return convkit::writeFile(path, document.toHtml().toUtf8());
}

} // namespace

NIB_DEFINE_CONVERTER(isHtml, htmlToRtf, rtfToHtml)
