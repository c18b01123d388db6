/*
 * Reads and writes plain-text files and flattens a document into plain text. Decoding tries a
 * byte-order mark, then strict UTF-8, then Windows-1252, and always ends lines with "\n". The
 * document paths share blocksText, which joins paragraphs with optional list markers, and
 * plainTextOf, which then turns separators into line feeds and drops objects.
 */
#include "richedit/PlainText.h"

#include "richedit/TableParts.h"
#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

namespace nib {

namespace {

bool validUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString normalizeLineEnds(QString text) {
    // CRLF goes first: the other way round, "\r\n" would become two line feeds. "a\r\nb\rc"
    // becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString decodeTextFile(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return normalizeLineEnds(QString::fromUtf8(bytes.sliced(3)));
    // Pure ASCII passes here as UTF-8. Any invalid sequence, such as the lone byte 0xE9 in
    // "caf\xE9", sends the whole file to Windows-1252, where that byte reads as é.
    if (validUtf8(bytes)) return normalizeLineEnds(QString::fromUtf8(bytes));
    QString text;
    rtf::appendDecoded(1252, std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
                       text);
    return normalizeLineEnds(text);
}

QByteArray encodeTextFile(const QString& text) {
    return text.toUtf8();
}

QString plainTextOf(QString text) {
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

namespace {

QString blocksText(const QTextDocument& doc, bool markers) {
    QString text;
    text.reserve(doc.characterCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Rows of a long table go on from part to part as within one.
        if (isTableJoint(block)) continue;
        if (block != doc.begin()) text.append(QLatin1Char('\n'));
        const QTextList* list = block.textList();
        // Markers are added only when listShowsPrintedMarkers does not hold for the list. Every
        // bullet style comes out as U+2022, and a numbered style takes itemText, such as "3.",
        // followed by a tab.
        if (list && markers && !listShowsPrintedMarkers(list)) {
            const auto style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc ||
                                style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            text.append(bullet ? QStringLiteral("\u2022") : list->itemText(block));
            text.append(QLatin1Char('\t'));
        }
        text.append(block.text());
    }
    // plainTextOf runs once over the joined text, so line breaks inside a paragraph also become
    // "\n".
    return plainTextOf(std::move(text));
}

// Footnotes: each note's mark and text, one a line, after the text.
QString footnotesText(const QTextDocument& doc) {
    if (!doc.rootFrame()->frameFormat().boolProperty(RtfHasFootnotes)) return {};
    QString notes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.hasProperty(RtfFootnoteGroup)) continue;
            notes += QLatin1Char('\n') + it.fragment().text() + QLatin1Char(' ') + f.toolTip();
        }
    }
    // The extra leading "\n" gives the blank line: one note with mark "1" and tooltip "See p. 4"
    // yields "\n\n1 See p. 4".
    return notes.isEmpty() ? notes : QLatin1Char('\n') + notes;
}

} // namespace

QString documentPlainText(const QTextDocument& doc) {
    return blocksText(doc, false) + footnotesText(doc);
}

QString documentDisplayText(const QTextDocument& doc) {
    return blocksText(doc, true);
}

QByteArray documentTextOutput(const QTextDocument& doc) {
    return encodeTextFile(documentDisplayText(doc)) + '\n';
}

} // namespace nib
