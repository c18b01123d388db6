#pragma once
// The look of the editor's tables: a one-pixel grid.

#include <QTextTableFormat>

namespace nib {

// Cells with separate borders that overlap by a pixel: the grid looks as collapsed borders
// do, and Qt lays it out without looking up each cell's neighbours, which with collapsed
// borders is a search through the whole table for every edge of every cell.
inline QTextTableFormat gridTableFormat() {
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(-1);
    format.setBorderCollapse(false);
    return format;
}

} // namespace nib
