/*
 * Finds paragraphs that look like headings from their formatting alone and gives them heading
 * levels. A first pass counts characters per font size, in half points, to find the body text's
 * size. A second pass collects short, all-bold blocks with one size, outside lists and tables and
 * without a level yet, whose size is at least 1.15 times the body size. The distinct sizes among
 * those blocks, largest first, then become levels 1 to 6.
 */
#include "converters/plugins/common/InferredHeadings.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace nib::convkit {

namespace {

constexpr int MaxHeadingLength = 300;
// With a 12 pt body, a block needs 13.8 pt or more to count.
constexpr double HeadingRatio = 1.15;

// A format without a positive point size counts as the document's default size, so unsized text
// still lands in one bucket.
double sizeOf(const QTextCharFormat& f, double fallback) {
    return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize()
                                                                              : fallback;
}

bool inTable(const QTextBlock& b) {
    return QTextCursor(b).currentTable() != nullptr;
}

// The size of a block all bold, or 0 when it is not.
double boldSizeOf(const QTextBlock& b, double fallback) {
    double size = 0;
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text().trimmed().isEmpty()) continue;
        const QTextCharFormat c = f.charFormat();
        // One picture, or one non-blank fragment lighter than DemiBold, disqualifies the whole
        // block. Blank fragments are ignored, so a block of only spaces yields 0.
        if (c.isImageFormat() || c.fontWeight() < QFont::DemiBold) return 0;
        const double s = sizeOf(c, fallback);
        if (any && std::abs(s - size) > 0.25) return 0; // one size throughout
        size = s;
        any = true;
    }
    return any ? size : 0;
}

} // namespace

void markInferredHeadings(QTextDocument& document) {
    const double fallback =
        document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12;
    // The text's size: the one most characters have.
    QHash<int, qsizetype> characters; // half points -> count
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            characters[int(std::lround(sizeOf(it.fragment().charFormat(), fallback) * 2))] +=
                it.fragment().length();
    // No fragments at all: there is nothing to measure and nothing is marked.
    if (characters.isEmpty()) return;
    // When two sizes tie in count, whichever the hash meets first wins.
    const auto body = std::max_element(characters.cbegin(), characters.cend());
    const double textSize = body.key() / 2.0;

    std::vector<std::pair<QTextBlock, double>> candidates;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // Blocks that already carry a level are left as they are, and so are list items and table
        // cells.
        if (b.blockFormat().headingLevel() > 0 || b.textList() || b.length() > MaxHeadingLength ||
            inTable(b))
            continue;
        const double size = boldSizeOf(b, fallback);
        if (size >= textSize * HeadingRatio) candidates.emplace_back(b, size);
    }
    // Distinct sizes, largest first, give levels 1 to 6.
    std::map<int, int, std::greater<int>> levels;
    for (const auto& [b, size] : candidates)
        levels[int(std::lround(size * 2))] = 0;
    int level = 0;
    // Sizes 20, 16, 16 and 14 pt give the keys 40, 32 and 28, and so levels 1, 2 and 3. A seventh
    // distinct size and any beyond it also get 6.
    for (auto& [size, l] : levels)
        l = std::min(++level, 6);
    QTextCursor cursor(&document);
    for (const auto& [b, size] : candidates) {
        cursor.setPosition(b.position());
        // The block's other properties are kept; only the heading level is added.
        QTextBlockFormat f = b.blockFormat();
        f.setHeadingLevel(levels[int(std::lround(size * 2))]);
        cursor.setBlockFormat(f);
    }
}

} // namespace nib::convkit
