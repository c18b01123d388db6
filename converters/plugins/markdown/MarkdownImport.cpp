#include "converters/plugins/markdown/MarkdownImport.h"

#include "converters/plugins/common/ConverterKit.h"
#include "richedit/rtf/Rtf.h"

namespace nib::convkit {

QByteArray markdownToRtf(const QByteArray& text, const QString& sourcePath) {
    ImportedDocument document(sourcePath);
    document.setMarkdown(QString::fromUtf8(text));
    resolveRelativeFontSizes(document);
    return writeRtf(document);
}

} // namespace nib::convkit
