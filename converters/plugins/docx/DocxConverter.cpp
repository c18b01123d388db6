// Word documents (Office Open XML, .docx), both ways, with our own package reader and
// writer: no office suite needed.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/common/InferredHeadings.h"
#include "converters/plugins/docx/DocxReader.h"
#include "converters/plugins/docx/DocxWriter.h"
#include "richedit/rtf/Rtf.h"

#include <QTextDocument>

namespace {

using namespace nib;

bool isDocx(const QString& path) {
    QByteArray package;
    // Every package is a zip archive: look no further into other files.
    return convkit::readFile(path, package) && package.startsWith("PK\x03\x04") &&
           convkit::isDocxPackage(package);
}

FCE docxToRtf(const QString& path, QByteArray& rtf) {
    QByteArray package;
    if (!convkit::readFile(path, package)) return fceOpenInFileErr;
    QTextDocument document;
    if (!convkit::readDocx(package, document)) return fceInvalidFile;
    rtf = writeRtf(document);
    return fceNoErr;
}

FCE rtfToDocx(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document, {}, LongTables::Whole)) return fceInvalidDoc;
    convkit::markInferredHeadings(document);
    return convkit::writeFile(path, convkit::writeDocx(document));
}

} // namespace

NIB_DEFINE_CONVERTER(isDocx, docxToRtf, rtfToDocx)
