#pragma once
// Qt's HTML reader spends time that grows with the square of the nesting depth: a page of
// 100,000 nested blocks would take minutes. Elements nested deeper than any real page are
// dropped (their content stays, in the innermost kept element), so that reading stays
// linear in the page's size.

#include <QString>

namespace nib::convkit {

inline constexpr int MaxHtmlNesting = 64;

// The page with start and end tags beyond maxDepth open elements removed.
QString flattenDeepNesting(const QString& html, int maxDepth = MaxHtmlNesting);

} // namespace nib::convkit
