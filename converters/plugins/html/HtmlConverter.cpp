// HTML documents, both ways.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/common/InferredHeadings.h"
#include "converters/plugins/html/HtmlImport.h"
#include "converters/plugins/html/HtmlWriter.h"
#include "richedit/rtf/Rtf.h"

#include <QFileInfo>
#include <QTextDocument>

namespace {

using namespace nib;

// Accepts whatever path convkit::looksLikeText accepts; no HTML-specific check is made here.
bool isHtml(const QString& path) {
    return convkit::looksLikeText(path);
}

FCE htmlToRtf(const QString& path, QByteArray& rtf) {
    QByteArray bytes;
    // A file that cannot be read gives fceOpenInFileErr; otherwise the path is passed on with the
    // bytes so pictures beside the file can be found.
    if (!convkit::readFile(path, bytes)) return fceOpenInFileErr;
    rtf = convkit::htmlToRtf(bytes, path);
    return fceNoErr;
}

FCE rtfToHtml(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    // RTF that fails to read gives fceInvalidDoc.
    if (!readRtf(rtf, document, {}, LongTables::Whole)) return fceInvalidDoc;
    convkit::markInferredHeadings(document);
    // The page title is the output file's name without its last suffix: "notes.v2.html" gives
    // "notes.v2".
    return convkit::writeFile(
        path, convkit::writeHtml(document, QFileInfo(path).completeBaseName()).toUtf8());
}

} // namespace

NIB_DEFINE_CONVERTER(isHtml, htmlToRtf, rtfToHtml)
