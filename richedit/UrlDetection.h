#pragma once
// Automatic link detection: finds links written in the text and shows them as links
// without touching the document (the highlighter's formats live in the layout only).

#include <QList>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextLayout>

namespace nib {

struct UrlMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QString target; // what opening the link opens ("www." gets "http://", e-mail "mailto:")
};

// Links in one paragraph's text: http, https, ftp, mailto, "www." and e-mail addresses.
QList<UrlMatch> findUrls(QStringView text);

// The link at a position of the text, if one covers it.
QString urlAt(QStringView text, qsizetype position);

// A further display-only layer drawn by the same highlighter (a document takes one
// highlighter only): ranges of a block's text and the format drawn over them.
class TextDecoration {
public:
    virtual ~TextDecoration() = default;
    virtual QList<QTextLayout::FormatRange> decorate(const QTextBlock& block,
                                                     const QString& text) = 0;
};

class UrlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit UrlHighlighter(QTextDocument* doc);

    void setLinksShown(bool on) { links_ = on; }
    bool linksShown() const { return links_; }
    // Not owned; nullptr for none.
    void setDecoration(TextDecoration* decoration) { decoration_ = decoration; }

    // Links and decorations hang on the text alone. While held, changes are noted and not
    // highlighted: a change of formats over a long document would otherwise be followed by
    // a pass over every paragraph it touched. Released, the noted changes are highlighted
    // after all if they changed the text.
    void hold();
    void release(bool textChanged);

    // Draws a paragraph's links and decoration again, laying it out again only if they
    // changed.
    void redraw(const QTextBlock& block);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Change {
        int from;
        int removed;
        int added;
    };
    void contentsChange(int from, int removed, int added);
    void highlight(const Change& change);
    // The formats drawn over a paragraph's text: its links, the decoration over them.
    QList<QTextLayout::FormatRange> formatsFor(const QTextBlock& block, const QString& text);

    bool links_ = true;
    TextDecoration* decoration_ = nullptr;
    int holds_ = 0;
    QList<Change> held_;
};

} // namespace nib
