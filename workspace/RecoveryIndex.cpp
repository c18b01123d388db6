/*
 * Turns a recovery index into indented JSON and back. indexBytes writes each page as an object
 * holding its copy's name, caption, path and form extension, next to the current page's index.
 * parseIndex reads that back through pageOf, which checks every entry. The whole index is refused
 * when any entry fails or two entries name the same copy. A "current" value out of range only
 * becomes -1.
 */
#include "workspace/RecoveryIndex.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace nib {

namespace {

// Only 1 to 9 digits then ".rtf" or ".nib", with nothing before or after, so a copy's name can
// hold no slash or "..": "12.nib" passes, while "../x.rtf" and "1234567890.rtf" do not.
bool isCopyName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}\\.(rtf|nib)$"));
    return pattern.match(name).hasMatch();
}

std::optional<RecoveredPage> pageOf(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    RecoveredPage page;
    page.file = o.value(QStringLiteral("file")).toString();
    page.caption = o.value(QStringLiteral("caption")).toString();
    page.path = o.value(QStringLiteral("path")).toString();
    // An unknown form extension gives null here, and the entry is refused below.
    const DocumentFormInfo* info = infoOfExtension(o.value(QStringLiteral("form")).toString());
    if (!info || !isCopyName(page.file) || page.caption.isEmpty()) return std::nullopt;
    // An empty path stands for an untitled page; any other path must be absolute.
    if (!page.path.isEmpty() && !QDir::isAbsolutePath(page.path)) return std::nullopt;
    // The copy's kind follows the form: a protected document is never read as RTF.
    if (page.file.endsWith(QLatin1String(".nib")) != (info->form == DocumentForm::Nib))
        return std::nullopt;
    page.form = info->form;
    return page;
}

} // namespace

QString recoveryFileName(int number, DocumentForm form) {
    return QString::number(number) +
           (form == DocumentForm::Nib ? QStringLiteral(".nib") : QStringLiteral(".rtf"));
}

QByteArray indexBytes(const RecoveryIndex& index) {
    QJsonArray pages;
    for (const RecoveredPage& p : index.pages)
        pages.append(
            QJsonObject{{QStringLiteral("file"), p.file},
                        {QStringLiteral("caption"), p.caption},
                        {QStringLiteral("path"), p.path},
                        {QStringLiteral("form"), QString::fromLatin1(infoOf(p.form).extension)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("pages"), pages},
                                     {QStringLiteral("current"), index.current}})
        .toJson(QJsonDocument::Indented);
}

std::optional<RecoveryIndex> parseIndex(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue pages = o.value(QStringLiteral("pages"));
    if (!pages.isArray()) return std::nullopt;
    RecoveryIndex index;
    for (const QJsonValue& value : pages.toArray()) {
        std::optional<RecoveredPage> page = pageOf(value);
        if (!page) return std::nullopt;
        // Two entries with one copy name would restore two pages from the same file, so the index
        // is refused.
        for (const RecoveredPage& seen : index.pages)
            if (seen.file == page->file) return std::nullopt;
        index.pages.append(*page);
    }
    // toInt(-1) gives -1 when "current" is missing or not a number; with 3 pages, a current of 3
    // also becomes -1.
    const int current = o.value(QStringLiteral("current")).toInt(-1);
    index.current = current >= 0 && current < index.pages.size() ? current : -1;
    return index;
}

} // namespace nib
