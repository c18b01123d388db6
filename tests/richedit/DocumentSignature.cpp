/*
 * Builds a text summary of a document with one line per block, in document order and including
 * table cells: each line starts with the block's cell place, list place and alignment, then gives
 * every fragment's formatting in braces followed by its text. The separate wordsInOrder scores how
 * much of an expected text survives in another one. The score is the length of the longest common
 * subsequence of the two word lists, divided by the number of expected words.
 */
#include "tests/richedit/DocumentSignature.h"

#include "richedit/CharFormat.h"
#include "richedit/FormatConversion.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace nib::test {

namespace {

// Image fragments report only their width and height, converted with layoutToTwips. All other
// fragments are passed through charFormatFromQt with the document's default font, so the
// attributes printed are those of that conversion, not the raw Qt format.
QString runSignature(const QTextCharFormat& f, const QFont& font) {
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        return QStringLiteral("[image %1x%2]")
            .arg(layoutToTwips(image.width()))
            .arg(layoutToTwips(image.height()));
    }
    const CharFormat c = charFormatFromQt(f, font);
    // Runs without a link end in an empty last field, which leaves a space before the closing
    // brace.
    return QStringLiteral("{%1 %2 s%3 v%4 fg%5 bg%6 %7}")
        .arg(c.faceName)
        .arg(c.heightTwips)
        .arg(c.styles)
        .arg(static_cast<int>(c.vertical))
        .arg(c.autoColor ? QStringLiteral("auto") : c.color.name())
        .arg(c.backColor.isValid() ? c.backColor.name() : QStringLiteral("none"))
        .arg(f.isAnchor() ? f.anchorHref() : QString());
}

QString blockSignature(const QTextBlock& block, const QFont& font) {
    QString s;
    // frameAt returns the innermost frame at the block's start, so only blocks that sit directly
    // in a table cell get the cell prefix.
    if (const QTextTable* table =
            qobject_cast<QTextTable*>(block.document()->frameAt(block.position()))) {
        const QTextTableCell cell = table->cellAt(block.position());
        s += QStringLiteral("cell(%1,%2) ").arg(cell.row()).arg(cell.column());
    }
    if (const QTextList* list = block.textList())
        s += QStringLiteral("list(%1,%2,#%3) ")
                 .arg(list->format().style())
                 .arg(list->format().indent())
                 .arg(list->itemNumber(block));
    s += QStringLiteral("align%1 ")
             .arg(static_cast<int>(alignmentFromQt(block.blockFormat().alignment())));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        s += runSignature(fragment.charFormat(), font) + fragment.text();
    }
    return s;
}

} // namespace

// A QTextDocument always has at least one block, so the result always holds at least one line
// ending in a newline.
QString documentSignature(const QTextDocument& doc) {
    QString s;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        s += blockSignature(block, doc.defaultFont()) + QLatin1Char('\n');
    return s;
}

double wordsInOrder(const QString& expected, const QString& actual) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList want = expected.split(blanks, Qt::SkipEmptyParts);
    const QStringList got = actual.split(blanks, Qt::SkipEmptyParts);
    // An empty expected text scores 1.0, whatever the actual text is.
    if (want.isEmpty()) return 1.0;
    // Longest common subsequence of the two word lists.
    std::vector<int> previous(static_cast<std::size_t>(got.size()) + 1, 0);
    std::vector<int> current(previous.size(), 0);
    for (const QString& w : want) {
        for (qsizetype j = 0; j < got.size(); ++j)
            current[static_cast<std::size_t>(j) + 1] =
                w == got[j] ? previous[static_cast<std::size_t>(j)] + 1
                            : std::max(previous[static_cast<std::size_t>(j) + 1],
                                       current[static_cast<std::size_t>(j)]);
        std::swap(previous, current);
    }
    return static_cast<double>(previous.back()) / static_cast<double>(want.size());
}

} // namespace nib::test
