// Markdown documents (GitHub's dialect), both ways: read by Qt, written by our own writer,
// as Qt's wraps long lines even inside words.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/common/InferredHeadings.h"
#include "converters/plugins/markdown/MarkdownImport.h"
#include "converters/plugins/markdown/MarkdownWriter.h"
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
    rtf = convkit::markdownToRtf(bytes, path);
    return fceNoErr;
}

FCE rtfToMarkdown(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document, {}, LongTables::Whole)) return fceInvalidDoc;
    convkit::markInferredHeadings(document);
    return convkit::writeFile(path, convkit::writeMarkdown(document).toUtf8());
}

} // namespace

NIB_DEFINE_CONVERTER(isMarkdown, markdownToRtf, rtfToMarkdown)
