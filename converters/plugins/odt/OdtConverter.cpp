// OpenDocument Text, both ways: written by Qt's ODF writer, read by our own package reader.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/odt/OdtReader.h"
#include "richedit/rtf/Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {

using namespace nib;

bool isOdt(const QString& path) {
    QByteArray package;
    // Every package is a zip archive: look no further into other files.
    return convkit::readFile(path, package) && package.startsWith("PK\x03\x04") &&
           convkit::isOdtPackage(package);
}

FCE odtToRtf(const QString& path, QByteArray& rtf) {
    QByteArray package;
    if (!convkit::readFile(path, package)) return fceOpenInFileErr;
    QTextDocument document;
    if (!convkit::readOdt(package, document)) return fceInvalidFile;
    rtf = writeRtf(document);
    return fceNoErr;
}

FCE rtfToOdt(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document, {}, LongTables::Whole)) return fceInvalidDoc;
    QBuffer odt;
    odt.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&odt, "odf");
    if (!writer.write(&document)) return fceWriteErr;
    return convkit::writeFile(path, odt.data());
}

} // namespace

NIB_DEFINE_CONVERTER(isOdt, odtToRtf, rtfToOdt)
