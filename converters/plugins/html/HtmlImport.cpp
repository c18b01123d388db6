#include "converters/plugins/html/HtmlImport.h"

#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/html/HtmlNesting.h"
#include "richedit/rtf/Rtf.h"

#include <QStringDecoder>

namespace nib::convkit {

QByteArray htmlToRtf(const QByteArray& page, const QString& sourcePath) {
    // The page's own charset declaration or byte order mark, else UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(page);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    ImportedDocument document(sourcePath);
    document.setHtml(flattenDeepNesting(decoder.decode(page)));
    resolveRelativeFontSizes(document);
    return writeRtf(document);
}

} // namespace nib::convkit
