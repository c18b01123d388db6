// Word documents (.doc, .docx) and OpenDocument Text through the office suite's headless
// converter, when one is installed.
#include "converters/plugins/common/ConverterKit.h"
#include "converters/plugins/word/OfficeSuite.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace nib;

// Binary Word files are compound files, the newer ones and ODF zip archives; RTF named .doc
// is common too.
bool isOfficeDocument(const QString& path) {
    // A FIFO would block here, a device feed the suite without end.
    if (!isRegularFile(path)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(8);
    return head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) ||
           head.startsWith(QByteArrayLiteral("PK\x03\x04")) || head.startsWith("{\\rtf");
}

// The suite's export filter for the file's extension; a name without one gets today's Word
// format rather than a conversion the suite cannot name.
QString targetOf(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("doc")) return QStringLiteral("doc:MS Word 97");
    if (extension == QLatin1String("docx") || extension.isEmpty())
        return QStringLiteral("docx:MS Word 2007 XML");
    if (extension == QLatin1String("odt")) return QStringLiteral("odt:writer8");
    return extension;
}

FCE officeToRtf(const QString& path, QByteArray& rtf) {
    if (!QFileInfo(path).isReadable()) return fceOpenInFileErr;
    QTemporaryDir work;
    if (!work.isValid()) return fceNoMemory;
    QString output;
    const FCE result = convkit::convertWithOfficeSuite(
        path, QStringLiteral("rtf"), work.filePath(QStringLiteral("out")), work.path(), output);
    if (result != fceNoErr) return result;
    return convkit::readFile(output, rtf) ? fceNoErr : fceReadErr;
}

FCE rtfToOffice(const QByteArray& rtf, const QString& path) {
    QTemporaryDir work;
    if (!work.isValid()) return fceNoMemory;
    const QString input = work.filePath(QStringLiteral("document.rtf"));
    if (const FCE written = convkit::writeFile(input, rtf); written != fceNoErr) return written;
    QString output;
    const FCE result = convkit::convertWithOfficeSuite(
        input, targetOf(path), work.filePath(QStringLiteral("out")), work.path(), output);
    if (result != fceNoErr) return result;
    QByteArray bytes;
    if (!convkit::readFile(output, bytes)) return fceReadErr;
    return convkit::writeFile(path, bytes);
}

} // namespace

NIB_DEFINE_CONVERTER(isOfficeDocument, officeToRtf, rtfToOffice)
