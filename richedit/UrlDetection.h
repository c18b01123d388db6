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

protected:
    void highlightBlock(const QString& text) override;

private:
    bool links_ = true;
    TextDecoration* decoration_ = nullptr;
};

} // namespace nib
