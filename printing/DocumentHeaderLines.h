#pragma once
// The document's own headers and footers on printed pages: which one a page takes, and its
// columns across the body. Pure functions; the print engine draws them.

#include "printing/HeaderFooterTemplates.h"
#include "richedit/PageSetup.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QTextDocument;

namespace nib {

struct DocumentHeaderLines {
    QList<DocumentHeaderFooter> parts;
    bool titlePage = false;   // the first page has its own ("f")
    bool facingPages = false; // left and right pages have their own ("l", "r")
};

DocumentHeaderLines documentHeaderLines(const QTextDocument& document);

// The header or footer for the page-th page of a job (from 1); nothing when the document has
// none for it.
std::optional<DocumentHeaderFooter> documentLineFor(const DocumentHeaderLines& lines,
                                                    DocumentHeaderFooter::Kind kind, int page);

struct LineColumn {
    ColumnFormat format;
    QString text;
};
// The line's columns across a body width wide (measure unit): its text on one line, parts cut
// at tabs going left, centred and right as a word processor's header tabs place them; a
// single part keeps its paragraph's alignment.
std::vector<LineColumn> documentLineColumns(const DocumentHeaderFooter& line, double width);

} // namespace nib
