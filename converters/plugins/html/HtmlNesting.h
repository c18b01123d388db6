#pragma once
// Qt's HTML reader spends time that grows with the square of the nesting depth: a page of
// 100,000 nested blocks would take minutes. Elements nested deeper than any real page are
// dropped (their content stays, in the innermost kept element), so that reading stays
// linear in the page's size.

#include <QString>

namespace nib::convkit {

inline constexpr int MaxHtmlNesting = 64;
// Laying out a table costs twice what its cells cost, so a table in a table in a table...
// costs twice as much for every level: tables deeper than this keep their text in the
// innermost kept cell.
inline constexpr int MaxHtmlTableNesting = 4;

// The page with start and end tags beyond maxDepth open elements (or maxTables open
// tables) removed.
QString flattenDeepNesting(const QString& html, int maxDepth = MaxHtmlNesting,
                           int maxTables = MaxHtmlTableNesting);

} // namespace nib::convkit
