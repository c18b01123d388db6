/*
 * Gathers the document's headers and footers, with the titlepg and facingp flags read from the
 * page words held on the root frame. documentLineFor picks the one a page uses from those flags,
 * and documentLineColumns splits its text at tabs into columns across the body width.
 */
#include "printing/DocumentHeaderLines.h"

#include "richedit/rtf/Rtf.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>

namespace nib {

namespace {

// Matches the control word only when no lowercase letter follows, so "\titlepg" counts but
// "\titlepgx" does not.
bool hasWord(const QByteArray& words, const char* word) {
    const QRegularExpression re(QStringLiteral("\\\\%1(?![a-z])").arg(QLatin1String(word)));
    return re.match(QString::fromLatin1(words)).hasMatch();
}

ColumnAlignment alignmentOf(Qt::Alignment a) {
    // Centring is tested before right alignment; justified or unset alignment gives Left.
    if (a & Qt::AlignHCenter) return ColumnAlignment::Center;
    if (a & Qt::AlignRight) return ColumnAlignment::Right;
    return ColumnAlignment::Left;
}

} // namespace

DocumentHeaderLines documentHeaderLines(const QTextDocument& document) {
    DocumentHeaderLines lines;
    lines.parts = documentHeadersFooters(document);
    // Without headers or footers the flags stay false and the page words are not read.
    if (lines.parts.isEmpty()) return lines;
    const QByteArray words =
        document.rootFrame()->frameFormat().property(RtfPageWords).toByteArray();
    lines.titlePage = hasWord(words, "titlepg");
    lines.facingPages = hasWord(words, "facingp");
    return lines;
}

std::optional<DocumentHeaderFooter> documentLineFor(const DocumentHeaderLines& lines,
                                                    DocumentHeaderFooter::Kind kind, int page) {
    auto find = [&](const QString& pages) -> std::optional<DocumentHeaderFooter> {
        for (const DocumentHeaderFooter& p : lines.parts)
            if (p.kind == kind && p.pages == pages) return p;
        return std::nullopt;
    };
    // On a title page only "f" is looked for, with no fallback: no "f" part leaves page 1 bare.
    if (page == 1 && lines.titlePage) return find(QStringLiteral("f"));
    if (lines.facingPages)
        if (auto side = find(page % 2 == 0 ? QStringLiteral("l") : QStringLiteral("r")))
            return side;
    // Then the part for every page, then "r". On page 3 of a facing-pages document with no "r",
    // the every-page part is used.
    if (auto every = find(QString())) return every;
    return find(QStringLiteral("r"));
}

std::vector<LineColumn> documentLineColumns(const DocumentHeaderFooter& line, double width) {
    QString text = line.text;
    // Newlines become spaces, as the line is drawn on one line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList parts = text.split(QLatin1Char('\t'));
    // A fourth part and beyond stay with the third.
    while (parts.size() > 3)
        parts[2] += QLatin1Char(' ') + parts.takeAt(3);
    std::vector<LineColumn> columns;
    // "A\tB\tC\tD" gives three thirds: "A" left, "B" centred, "C D" right.
    if (parts.size() == 1) {
        columns.push_back({{alignmentOf(line.alignment), width}, parts[0]});
    } else if (parts.size() == 2) {
        columns.push_back({{ColumnAlignment::Left, width / 2}, parts[0]});
        columns.push_back({{ColumnAlignment::Right, width / 2}, parts[1]});
    } else {
        columns.push_back({{ColumnAlignment::Left, width / 3}, parts[0]});
        columns.push_back({{ColumnAlignment::Center, width / 3}, parts[1]});
        columns.push_back({{ColumnAlignment::Right, width / 3}, parts[2]});
    }
    return columns;
}

} // namespace nib
