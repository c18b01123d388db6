#pragma once
// The page set-up a document brings with it (RTF's \paperw \paperh \margl \margr \margt
// \margb \landscape), and its headers and footers. Printing that document uses them
// unless the user sets others.

#include <QList>
#include <QString>

#include <optional>

class QTextDocument;

namespace nib {

struct DocumentPageSetup {
    // Twips; nothing where the document does not say.
    std::optional<int> paperWidth;
    std::optional<int> paperHeight;
    std::optional<int> marginLeft;
    std::optional<int> marginRight;
    std::optional<int> marginTop;
    std::optional<int> marginBottom;
    bool landscape = false;

    bool isEmpty() const {
        return !paperWidth && !paperHeight && !marginLeft && !marginRight && !marginTop &&
               !marginBottom && !landscape;
    }
    bool operator==(const DocumentPageSetup&) const = default;
};

DocumentPageSetup documentPageSetup(const QTextDocument& doc);
void setDocumentPageSetup(QTextDocument& doc, const DocumentPageSetup& setup);

// A header or footer of the document, as plain text.
struct DocumentHeaderFooter {
    enum Kind { Header, Footer };
    Kind kind = Header;
    // Which pages: "" every page, "l" left, "r" right, "f" the first.
    QString pages;
    QString text;
    // Of its first paragraph.
    Qt::Alignment alignment = Qt::AlignLeft;
};

QList<DocumentHeaderFooter> documentHeadersFooters(const QTextDocument& doc);

} // namespace nib
