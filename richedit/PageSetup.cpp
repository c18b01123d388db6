/*
 * Moves a document's page set-up between DocumentPageSetup and properties of its root frame's
 * format, and reads its headers and footers out of raw RTF groups kept on that format. Reading and
 * writing both walk one table that pairs each optional member with its property, so the two stay
 * in step; landscape is handled beside the table.
 */
#include "richedit/PageSetup.h"

#include "richedit/PlainText.h"
#include "richedit/rtf/Rtf.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace nib {

namespace {

struct Field {
    std::optional<int> DocumentPageSetup::*member;
    int property;
};

constexpr Field kFields[] = {
    {&DocumentPageSetup::paperWidth, RtfPaperWidth},
    {&DocumentPageSetup::paperHeight, RtfPaperHeight},
    {&DocumentPageSetup::marginLeft, RtfMarginLeft},
    {&DocumentPageSetup::marginRight, RtfMarginRight},
    {&DocumentPageSetup::marginTop, RtfMarginTop},
    {&DocumentPageSetup::marginBottom, RtfMarginBottom},
};

} // namespace

DocumentPageSetup documentPageSetup(const QTextDocument& doc) {
    const QTextFrameFormat f = doc.rootFrame()->frameFormat();
    DocumentPageSetup setup;
    for (const Field& field : kFields)
        if (f.hasProperty(field.property)) setup.*field.member = f.intProperty(field.property);
    setup.landscape = f.boolProperty(RtfLandscape);
    return setup;
}

void setDocumentPageSetup(QTextDocument& doc, const DocumentPageSetup& setup) {
    QTextFrameFormat f = doc.rootFrame()->frameFormat();
    for (const Field& field : kFields) {
        // A member without a value clears its property instead of leaving an older one, so the
        // frame then says only what the struct says.
        if (const auto value = setup.*field.member)
            f.setProperty(field.property, *value);
        else
            f.clearProperty(field.property);
    }
    // False is stored as no property at all, which boolProperty reads back as false.
    if (setup.landscape)
        f.setProperty(RtfLandscape, true);
    else
        f.clearProperty(RtfLandscape);
    doc.rootFrame()->setFrameFormat(f);
}

QList<DocumentHeaderFooter> documentHeadersFooters(const QTextDocument& doc) {
    static const QRegularExpression word(QStringLiteral("^\\{\\\\(header|footer)([lrf]?)[^a-z]"));
    QList<DocumentHeaderFooter> result;
    const QVariantList groups = doc.rootFrame()->frameFormat().property(RtfDocumentGroups).toList();
    for (const QVariant& g : groups) {
        const QByteArray group = g.toByteArray();
        // Only the opening bytes need matching: "{\footerf" and the character after it fit within
        // sixteen.
        const auto m = word.match(QString::fromLatin1(group.left(16)));
        if (!m.hasMatch()) continue;
        // The group's content read as a document of its own.
        QTextDocument part;
        // For "{\headerl \pard Page}" the captures are "header" and "l", so mid(2 + 6 + 1) starts
        // at " \pard Page}", and the group's own closing brace ends the new RTF document.
        readRtf("{\\rtf1\\ansi" + group.mid(m.capturedLength(1) + m.capturedLength(2) + 2), part);
        result.append({m.captured(1) == QLatin1String("header") ? DocumentHeaderFooter::Header
                                                                : DocumentHeaderFooter::Footer,
                       m.captured(2), documentPlainText(part).trimmed(),
                       part.begin().blockFormat().alignment()});
    }
    return result;
}

} // namespace nib
