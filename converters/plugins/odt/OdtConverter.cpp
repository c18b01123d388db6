// OpenDocument Text, written by Qt's ODF writer. Export only: reading it back soundly needs
// a full ODF reader, which the office suite converter offers where one is installed.
#include "converters/plugins/common/ConverterKit.h"
#include "richedit/rtf/Rtf.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {

using namespace nib;

FCE rtfToOdt(const QByteArray& rtf, const QString& path) {
    QTextDocument document;
    if (!readRtf(rtf, document)) return fceInvalidDoc;
    QBuffer odt;
    odt.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&odt, "odf");
    if (!writer.write(&document)) return fceWriteErr;
    return convkit::writeFile(path, odt.data());
}

} // namespace

NIB_DEFINE_CONVERTER(nullptr, nullptr, rtfToOdt)
