#include "converters/plugins/markdown/MarkdownImport.h"

#include "converters/plugins/common/ConverterKit.h"
#include "richedit/rtf/Rtf.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace nib::convkit {

namespace {

// Qt's Markdown reader leaves out pictures without a description and pictures given as
// data URLs: the first get one, the second become resources of the document under names
// of their own.
// The resources are added once the text is read: reading clears them.
QString withDataPicturesAsResources(const QString& markdown,
                                    std::vector<std::pair<QString, QImage>>& resources) {
    static const QRegularExpression picture(QStringLiteral("!\\[([^\\]]*)\\]\\(([^)\\s]+)\\)"));
    QString out;
    qsizetype at = 0;
    int n = 0;
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(markdown).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString description =
            m.captured(1).isEmpty() ? QStringLiteral("image") : m.captured(1);
        QString name = m.captured(2);
        if (name.startsWith(QLatin1String("data:"))) {
            QImage image;
            const std::optional<QByteArray> bytes = dataUrlBytes(name);
            if (!bytes || !image.loadFromData(*bytes)) continue; // left out, as before
            name = QStringLiteral("nib-picture-%1.png").arg(++n);
            resources.emplace_back(name, image);
        }
        out += QStringLiteral("![%1](%2)").arg(description, name);
    }
    out += QStringView(markdown).mid(at);
    return out;
}

} // namespace

QByteArray markdownToRtf(const QByteArray& text, const QString& sourcePath) {
    ImportedDocument document(sourcePath);
    std::vector<std::pair<QString, QImage>> resources;
    document.setMarkdown(withDataPicturesAsResources(QString::fromUtf8(text), resources));
    for (const auto& [name, image] : resources)
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    resolveRelativeFontSizes(document);
    return writeRtf(document);
}

} // namespace nib::convkit
